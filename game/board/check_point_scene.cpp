// Reading the level table "target.plist" into level records.
#include "game/board/check_point_scene.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "engine/res/plist.h"
#include "engine/res/res_log.h"

namespace {

// The table as last read: the whole file is checked when it is read, and a
// level's record is made the first time it is asked for. A reload frees the
// old records: the play field keeps copies of what it takes from a record
// (KernelGame::takeLevelRecord).
struct Table {
  // Set by the first reload even when the file could not be read, so a bad table is not read and
  // logged again for each level asked for.
  bool read = false;
  std::optional<engine::LoadResult<engine::PlistDocument>> file;
  std::vector<std::unique_ptr<CheckPointScene>> records;  // index = level - 1, null until asked for
  std::vector<CheckPointScene*> all;                      // every record, once all were asked for
};

Table& table() {
  static Table t;
  return t;
}

// Skips blanks, then reads digits up to the first other character: " 12x" gives 12, while "", "x"
// and "-3" give 0. The result is therefore never negative.
int leadingNumber(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  long long n = 0;
  for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
    n = n * 10 + (field[i] - '0');
    if (n > 1000000000) n = 1000000000;  // an absurd number stays a big one, never overflows
  }
  return static_cast<int>(n);
}

std::string where(const std::string& file, int level) { return file + ": level " + std::to_string(level) + ": "; }

}  // namespace

int CheckPointScene::minSpawnKinds = 3;

CheckPointScene::CheckPointScene(int type, int count, std::vector<std::array<int, 2>> pairs, std::vector<int> shapes,
                                 int moveCount, std::array<int, 6> w, bool hasWitch, std::array<int, 3> s)
    : targetType(type),
      targetCount(count),
      collectPairs(std::move(pairs)),
      shapeTargets(std::move(shapes)),
      moves(moveCount),
      weights(w),
      witch(hasWitch),
      stars(s) {}

// Each character of `seps` separates on its own, and empty fields count as 0: "3::5" gives 3, 0,
// 5. The result has at least one number, since even an empty text gives a single 0; callers test
// for empty text first where that must mean no entries.
std::vector<int> CheckPointScene::splitNumbers(const std::string& text, const std::string& seps) {
  std::vector<int> out;
  std::string field;
  for (char ch : text) {
    if (seps.find(ch) != std::string::npos) {
      out.push_back(leadingNumber(field));
      field.clear();
    } else {
      field += ch;
    }
  }
  out.push_back(leadingNumber(field));
  return out;
}

// Makes a record even from a faulty entry and notes the trouble in its `fault`, so a caller has to
// look there before relying on the numbers. The caller owns the record returned.
CheckPointScene* CheckPointScene::fromEntry(const engine::Value& entry, int level, const std::string& file) {
  std::string fault;
  // Only notes the fault and lets reading go on, so the code below must cope with bad values
  // itself. The first fault is kept and later ones are dropped.
  auto refuse = [&](const std::string& why) {
    if (fault.empty()) fault = where(file, level) + why;
  };
  if (!entry.isDict()) refuse("no entry in the level table");

  int type = entry["type"].asInt(0);
  int count = entry["conditionnumber"].asInt(0);
  std::string condition = entry["condition"].asString();
  if (count < 0) refuse("\"conditionnumber\" is negative");
  if (count > 400) refuse("\"conditionnumber\" " + std::to_string(count) + " is not a target count");
  // Reading goes on after a refusal, and this count sizes the target lists below: -5 becomes 0 and
  // 9000 becomes 400.
  count = std::max(0, std::min(count, 400));

  std::vector<std::array<int, 2>> pairs;
  std::vector<int> shapes;
  if (type == 1) {
    std::vector<std::string> entries;
    if (!condition.empty()) {
      std::string cur;
      for (char ch : condition) {
        if (ch == ',') {
          entries.push_back(cur);
          cur.clear();
        } else {
          cur += ch;
        }
      }
      // The last entry has no comma after it and is added here. A trailing comma therefore adds an
      // empty entry, which counts towards the limit below and reads as {0, 0}.
      entries.push_back(cur);
    }
    if (static_cast<int>(entries.size()) > count)
      refuse("\"condition\" has " + std::to_string(entries.size()) + " entries but \"conditionnumber\" is " +
             std::to_string(count));
    // The list has exactly `count` pairs: with a count of 3, "7:20" gives {7, 20}, {0, 0}, {0, 0}.
    // Entries beyond the count are dropped, with the fault noted above.
    pairs.assign(count, {0, 0});
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
      std::vector<int> two = splitNumbers(entries[i], ":");
      // two[0] exists even for an empty entry, because splitNumbers never returns an empty list; a
      // missing second number becomes 0.
      pairs[i] = {two[0], two.size() > 1 ? two[1] : 0};
    }
  } else {
    std::vector<int> nums;
    if (!condition.empty()) nums = splitNumbers(condition, ":");
    if (static_cast<int>(nums.size()) > count)
      refuse("\"condition\" has " + std::to_string(nums.size()) + " entries but \"conditionnumber\" is " +
             std::to_string(count));
    // Other types take a flat list, padded with zeros or cut to `count` in the same way.
    shapes.assign(count, 0);
    for (int i = 0; i < count && i < static_cast<int>(nums.size()); ++i) shapes[i] = nums[i];
  }

  std::array<int, 6> weights{};
  std::string show = entry["show"].asString();
  if (!show.empty()) {
    std::vector<int> w = splitNumbers(show, ":");
    if (w.size() > 6) refuse("\"show\" has " + std::to_string(w.size()) + " numbers, at most 6 are allowed");
    // Weights not given stay 0, and numbers after the sixth are ignored.
    for (size_t i = 0; i < w.size() && i < 6; ++i) weights[i] = w[i];
  }

  std::array<int, 3> stars{};
  std::string star = entry["star"].asString();
  std::vector<int> s;
  if (!star.empty()) s = splitNumbers(star, ":");
  if (s.size() > 3) refuse("\"star\" has " + std::to_string(s.size()) + " numbers, at most 3 are allowed");
  for (size_t i = 0; i < s.size() && i < 3; ++i) stars[i] = s[i];
  // A missing or short "star" is caught here, since scores not given stay 0: "100:200" is refused
  // for star score 3.
  for (int i = 0; i < 3; ++i)
    if (stars[i] <= 0) refuse("star score " + std::to_string(i + 1) + " is 0");

  const int moves = entry["move"].asInt(0);
  if (moves < 1) refuse("\"move\" is " + std::to_string(moves) + "; a level gives at least one move");
  auto* rec = new CheckPointScene(type, count, std::move(pairs), std::move(shapes), moves, weights,
                                  entry["witch"].asBool(false), stars);
  rec->fault = fault;
  return rec;
}

// Returns null only for a number outside 1 to kLevelCount. The record is made on the first request
// and then kept, so a pointer from here holds until reloadLevels frees it.
const CheckPointScene* CheckPointScene::level(int level) {
  if (level < 1 || level > kLevelCount) return nullptr;
  Table& t = table();
  if (!t.read) reloadLevels();
  // Taken after the possible reload, which rebuilds the vector this reference points into.
  auto& rec = t.records[static_cast<size_t>(level - 1)];
  if (rec) return rec.get();
  const std::string file = "target.plist";
  const auto& plist = *t.file;
  if (plist.ok()) {
    rec.reset(fromEntry(plist.value().entry(std::to_string(level)), level, file));
  } else {
    // An unreadable table still gives a record, with no targets and no moves, so callers get the
    // reason in `fault` rather than a null.
    rec = std::make_unique<CheckPointScene>(1, 0, std::vector<std::array<int, 2>>{}, std::vector<int>{}, 0,
                                            std::array<int, 6>{}, false, std::array<int, 3>{});
    rec->fault = where(file, level) + "the level table cannot be read (" + plist.error().text() + ")";
  }
  return rec.get();
}

const std::vector<CheckPointScene*>& CheckPointScene::getLevels() {
  Table& t = table();
  if (!t.read) reloadLevels();
  // Empty means not gathered since the last reload. Gathering makes every record still missing, in
  // level order, so level n stands at index n - 1.
  if (t.all.empty())
    for (int n = 1; n <= kLevelCount; ++n) t.all.push_back(const_cast<CheckPointScene*>(level(n)));
  return t.all;
}

void CheckPointScene::reloadLevels() {
  Table& t = table();
  // `all` points into `records`, so it is emptied before the records are freed.
  t.all.clear();
  t.records.clear();
  t.records.resize(kLevelCount);
  t.file = engine::readPlistDocument("target.plist");
  t.read = true;
  if (!t.file->ok()) engine::resLog(t.file->error().text());
}
