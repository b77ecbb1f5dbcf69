#pragma once

#include <string>
#include <vector>

namespace game {

class TableRow;

// The records of the configuration tables, one per table, with their columns in file order.
// Each record's ReadData fills it from one row; kName is the table's resource name after
// "Template/", and Key() the row's key in its table (the decimal text of a whole-number id,
// the id text itself for text ids). Fields the game does not use are still loaded.

// Ball skins. 201 is the default skin every player owns.
struct BallTemplate {
  static constexpr const char* kName = "BallTemplate";
  int id = 0;
  std::string name;  // trail effect: "efx_trail_" + name
  std::string img;   // sprite of the ball
  std::string defaultEfx;
  int size = 0;  // size marks lit on the skin's cell
  float ballScale = 1;
  int type = 0;
  int unlockStage = 0;  // above 0: shown locked with this stage
  int price = 0;        // diamonds; above 0: for sale
  std::string label;    // "Best", "Hot" or "Null"
  bool isTry = false;
  int tryTimes = 0;  // above 0: can be tried

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

// Brick-break effect skins. 201 is the default.
struct EfxTemplate {
  static constexpr const char* kName = "EfxTemplate";
  int id = 0;
  std::string name;
  std::string brick;  // brick sprite of the preview
  std::string shard;  // shard sprite of the preview
  std::string efx;    // effect played where a brick breaks
  std::string unlockBall;
  std::string label;
  bool isTry = false;
  int tryTimes = 0;

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

// Everything the player can be given. Props have the id of their Prop value, ball skins the
// skin id.
struct ItemTemplate {
  static constexpr const char* kName = "ItemTemplate";
  std::string id;
  std::string itemName;
  int itemType = 0;  // 1 diamonds, 2 a prop, 3 a ball skin (with the effect skin of its id)
  std::string itemIcon;
  int diamondPrice = 0;  // a prop's price when the player holds none
  int unlockStage = 0;
  std::string text;

  void ReadData(TableRow& row);
  std::string Key() const { return id; }
};

// Stage chests.
struct ChestTemplate {
  static constexpr const char* kName = "ChestTemplate";
  int id = 0;
  int stage = 0;   // completing this stage earns the chest
  int reward = 0;  // item id
  std::string note;
  int count = 0;
  bool isBlind = false;
  bool tapToOpen = false;

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

// Lucky-draw wheels, one row per tier.
struct WheelTemplate {
  static constexpr const char* kName = "WheelTemplate";
  int id = 0;
  int magnification = 0;    // the tier after t is the row with magnification t + 1
  int upgradeDiamond = 0;   // paid to upgrade to this tier
  std::vector<int> reward;  // item id per segment
  std::vector<int> count;   // base amount per segment
  std::vector<float> prob;  // weight per segment

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

// Slot-reward payouts, ids 1..N without gaps.
struct SlotTemplate {
  static constexpr const char* kName = "SlotTemplate";
  int id = 0;
  int magnification = 0;  // diamonds paid
  float prob = 0;

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

// Brick kinds by the tile number of the level files.
struct BrickTemplate {
  static constexpr const char* kName = "BrickTemplate";
  int id = 0;
  std::string brickName;  // sprite name stem
  int normalType = 0;
  int brickType = 0;  // 0/1 counting bricks, 2 and above items
  std::string noteDes;

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

// Praise grades shown after a turn; 7 is the first-shot win.
struct GradeTemplate {
  static constexpr const char* kName = "GradeTemplate";
  int id = 0;
  std::string icon;
  int brickNum = 0;  // applies when more than this many bricks broke in the turn

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

// Texts: "\n" (backslash, n) in a text is a line break.
struct LanguageTemplate {
  static constexpr const char* kName = "LanguageTemplate";
  std::string id;
  std::string en;
  std::string cn;

  void ReadData(TableRow& row);
  std::string Key() const { return id; }
};

// Event tokens of the attribution service.
struct AttributionTemplate {
  static constexpr const char* kName = "AttributionTemplate";
  int id = 0;
  std::string eventName;
  std::string androidToken;
  std::string iosToken;
  std::string notes;

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

// Advertising placements.
struct BannerTemplate {
  static constexpr const char* kName = "BannerTemplate";
  std::string id;
  std::string displayScene;
  std::string noteDes;

  void ReadData(TableRow& row);
  std::string Key() const { return id; }
};

struct InterstitialTemplate {
  static constexpr const char* kName = "InterstitialTemplate";
  int id = 0;
  std::string popupScene;
  std::string noteDes;
  float popupProbAndroid = 0;
  float popupProbIos = 0;

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

struct RewardTemplate {
  static constexpr const char* kName = "RewardTemplate";
  int id = 0;
  std::string displayScene;
  std::string noteDes;
  bool isLimited = false;
  int limitNum = 0;

  void ReadData(TableRow& row);
  std::string Key() const { return std::to_string(id); }
};

}  // namespace game
