/*
 * Maps the columns of each table onto the fields of its record. A getter takes the next column
 * whatever name it is given, and the name only appears in fault messages. The order of the
 * statements is therefore the column order of the file, and moving, adding or removing one shifts
 * all that follow. No method here checks for faults: after the first, the getters return zero,
 * false or empty values, and TableReader::Read looks at ok() before it adds the record.
 */
#include "game/data/template_records.h"

#include "game/data/table_row.h"

namespace game {

void BallTemplate::ReadData(TableRow& row) {
  // Key() is rebuilt from the parsed number, so "7", "+7" and "007" all give the key "7" and count
  // as repeated ids.
  id = row.Int("id");
  name = row.Text("name");
  img = row.Text("img");
  defaultEfx = row.Text("defaultEfx");
  size = row.Int("size");
  ballScale = row.Float("ballScale");
  type = row.Int("type");
  unlockStage = row.Int("unlockStage");
  price = row.Int("price");
  label = row.Text("label");
  isTry = row.Bool("isTry");
  tryTimes = row.Int("tryTimes");
}

void EfxTemplate::ReadData(TableRow& row) {
  id = row.Int("id");
  name = row.Text("name");
  brick = row.Text("brick");
  shard = row.Text("shard");
  efx = row.Text("efx");
  unlockBall = row.Text("unlockBall");
  label = row.Text("label");
  isTry = row.Bool("isTry");
  tryTimes = row.Int("tryTimes");
}

void ItemTemplate::ReadData(TableRow& row) {
  // A text id is taken as it stands, spaces included, so " 5" and "5" are different keys.
  id = row.Text("id");
  itemName = row.Text("itemName");
  itemType = row.Int("itemType");
  itemIcon = row.Text("itemIcon");
  diamondPrice = row.Int("diamondPrice");
  unlockStage = row.Int("unlockStage");
  text = row.Text("text");
}

void ChestTemplate::ReadData(TableRow& row) {
  id = row.Int("id");
  stage = row.Int("stage");
  reward = row.Int("reward");
  note = row.Text("note");
  count = row.Int("count");
  isBlind = row.Bool("isBlind");
  tapToOpen = row.Bool("tapToOpen");
}

void WheelTemplate::ReadData(TableRow& row) {
  id = row.Int("id");
  magnification = row.Int("magnification");
  upgradeDiamond = row.Int("upgradeDiamond");
  // The three lists are matched by position, one entry per segment; their lengths are not compared
  // here.
  reward = row.IntList("reward");
  count = row.IntList("count");
  prob = row.FloatList("prob");
}

void SlotTemplate::ReadData(TableRow& row) {
  id = row.Int("id");
  magnification = row.Int("magnification");
  prob = row.Float("prob");
}

void BrickTemplate::ReadData(TableRow& row) {
  id = row.Int("id");
  brickName = row.Text("brickName");
  normalType = row.Int("normalType");
  brickType = row.Int("brickType");
  noteDes = row.Text("noteDes");
}

void GradeTemplate::ReadData(TableRow& row) {
  id = row.Int("id");
  icon = row.Text("icon");
  brickNum = row.Int("brickNum");
}

void LanguageTemplate::ReadData(TableRow& row) {
  // Texts are stored raw: a backslash followed by n is still two characters at this point.
  id = row.Text("id");
  en = row.Text("en");
  cn = row.Text("cn");
}

void AttributionTemplate::ReadData(TableRow& row) {
  id = row.Int("id");
  eventName = row.Text("eventName");
  androidToken = row.Text("androidToken");
  iosToken = row.Text("iosToken");
  notes = row.Text("notes");
}

void BannerTemplate::ReadData(TableRow& row) {
  id = row.Text("id");
  displayScene = row.Text("displayScene");
  noteDes = row.Text("noteDes");
}

void InterstitialTemplate::ReadData(TableRow& row) {
  id = row.Int("id");
  popupScene = row.Text("popupScene");
  noteDes = row.Text("noteDes");
  popupProbAndroid = row.Float("popupProbAndroid");
  popupProbIos = row.Float("popupProbIos");
}

void RewardTemplate::ReadData(TableRow& row) {
  id = row.Int("id");
  displayScene = row.Text("displayScene");
  noteDes = row.Text("noteDes");
  isLimited = row.Bool("isLimited");
  // Columns after the last one read are ignored, since only missing columns count as a fault.
  limitNum = row.Int("limitNum");
}

}  // namespace game
