#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// One brick of a stage in play, as saved: its record (the fields of BlockData of the same
// names: kind, first life, cell, whether it is on the board or broken) and, while it stands on
// the board, the life it has left and a gate's state. X(type, name).
#define BV_SAVED_BRICK_RECORD_FIELDS(X) \
  X(int, id)                            \
  X(int, blockType)                     \
  X(int, normalType)                    \
  X(int, life)                          \
  X(int, colorType)                     \
  X(std::string, color64)               \
  X(std::string, brickName)             \
  X(int, posX)                          \
  X(int, posY)                          \
  X(bool, inCreated)                    \
  X(bool, isDestory)
#define BV_SAVED_BRICK_FIELDS(X)  \
  BV_SAVED_BRICK_RECORD_FIELDS(X) \
  X(int, lifeLeft)                \
  X(bool, isOpen)

struct SavedBrick {
#define BV_DECLARE_BRICK_FIELD(type, name) type name{};
  BV_SAVED_BRICK_FIELDS(BV_DECLARE_BRICK_FIELD)
#undef BV_DECLARE_BRICK_FIELD
  bool operator==(const SavedBrick&) const = default;
};

// The stage in play at the start of its current turn: everything the turn starts from, so a
// game that ends mid-stage (closed, killed, crashed) puts the player back at that turn's start
// as it was. X(type, name).
//   stage          the stage played (the record's level while it is in play)
//   turn           volleys fired so far
//   score, starCount, reBirthTimes      the level's counters (a revive used: 1)
//   ballBaseNum, ballAddNum             balls of every turn, and the extra ones of this turn
//   ballsOnTheirWay  balls collected last turn still gliding to the launcher (added soon after)
//   launchX        where the balls leave from (world x)
//   addBallUsed    the add-ball prop was used this turn (its button waits for the next turn)
//   starBricks     the bricks the star marks are counted from (the level as it was read)
//   dangerShown    the danger warning is up
//   splashShown    the top grade was shown in this stage
//   bounceBooster  floor bounces left of the win-streak booster (0: none)
//   skillBalls     skill balls waiting for the next volley
//   tryBallSkin, tryEfxSkin             skins on trial for the stage (-1: none)
//   random         the state of the play's random generator
#define BV_SAVED_STAGE_FIELDS(X)  \
  X(int, stage)                   \
  X(int, turn)                    \
  X(int, score)                   \
  X(int, starCount)               \
  X(int, reBirthTimes)            \
  X(int, ballBaseNum)             \
  X(int, ballAddNum)              \
  X(int, ballsOnTheirWay)         \
  X(float, launchX)               \
  X(bool, addBallUsed)            \
  X(int, starBricks)              \
  X(bool, dangerShown)            \
  X(bool, splashShown)            \
  X(int, bounceBooster)           \
  X(std::vector<int>, skillBalls) \
  X(int, tryBallSkin)             \
  X(int, tryEfxSkin)              \
  X(std::string, random)

struct SavedStage {
#define BV_DECLARE_STAGE_FIELD(type, name) type name{};
  BV_SAVED_STAGE_FIELDS(BV_DECLARE_STAGE_FIELD)
#undef BV_DECLARE_STAGE_FIELD
  std::vector<SavedBrick> bricks;  // the level's bricks in list order
  bool operator==(const SavedStage&) const = default;
};

// The saved form of a stage in play, stored beside the record under kKey and written in the
// same transaction as it. Rules:
//  1. One JSON object, "version" first, then every field of BV_SAVED_STAGE_FIELDS and
//     "bricks", a list of objects of every field of BV_SAVED_BRICK_FIELDS.
//  2. A stage is only ever resumed by the build that wrote its version: a turn must start
//     exactly as it was, so an entry of another version (older or newer), a missing key, a key
//     of the wrong type or a value no play can reach makes it unreadable. An unreadable entry
//     is kept aside (never overwritten) and the stage starts anew.
//  3. Floats are kept finite; texts are the record's own (colours, picture stems).
class StageInPlayFormat {
 public:
  static constexpr const char* kKey = "STAGE_IN_PLAY";
  static constexpr int kVersion = 1;

  static std::string Write(const SavedStage& stage);

  struct ReadResult {
    std::optional<SavedStage> stage;  // absent when the text cannot be read
    std::string error;                // why: names the field
  };
  static ReadResult Read(const std::string& text);
};

}  // namespace game
