#pragma once
// The play field of one level: the board tables, the level statics and every
// operation of a turn (swap, matching, resolution, refill, settle, hint,
// reshuffle). Declared here once; implemented in files by concern:
//   board/board_model.cpp      statics, construction, cell queries, animating paths, after()
//   board/level_setup.cpp      taking a level record, checking and laying out the map
//   board/board_frame.cpp      the frame around the board's outline
//   board/swap.cpp             the swap gate, ordinary and catalyst swaps
//   board/matching.cpp         lines through a cell, the T test, the whole board
//   board/resolution.cpp       merging a match into its centre, clearing one vegetable
//   board/refill.cpp           gravity, diagonal slides, new vegetables
//   board/settle.cpp           what happens when the board comes to rest
//   board/move_search.cpp      the move search and the idle hint
//   board/reshuffle.cpp        reshuffling a dead board
//   board/target_marks.cpp     marks that preview where an armed prop acts
//   board/piece_codes.h        piece and obstacle codes by name; play_tags.h the node tags
//   rules/score.h              what a match, a bomb and the grand clearance score
//   rules/meteor.cpp           the meteors of the same-kind effect and of bombs
//   rules/*.cpp                operations of the level rules, props, thief,
//                              guides and level end
//   board/play_hud.cpp         the heads-up display and the play screen's hooks
//
// The rules' names in plain words:
//   Pepper, PepperBox          a vegetable (or tool piece) on the board; typeCode in piece_codes.h
//   ObstacleBox                a hole, stone, ice or chain in a cell
//   guandian                   the hint dots, one per cell, lit while the hint shows a move
//   Witch, bad_person          the thief, who steals vegetables (rules/thief.cpp)
//   good_person                the friendly character beside the board
//   tools, Tools               the props of the tool bar: hammer, magic wand, glass jar,
//                              fire torch (rules/tool_bar.cpp, rules/props.cpp)
//   Buy_*Prower                the boosters (catalyst, bomb, cross) bought on the level
//                              start dialog for this level (rules/boosters.cpp)
//   Contingent_IceNumber/_IronNumber   ice and chains still on the board
//   Contingent_boolTarget      the shape target is still to be met (switches spawn weights)
//   Probabity_type             the six spawn weights of the level (rules for values >= 100 in
//                              PepperBox::currentWeights)
//   Collect / MycollectTag     collect targets (code, remaining)
//   Form / FormTargetTag / CompletePos   shape targets, and how many are formed
//   Color_Jewel                the colour jewel, built up by a chain of bombs
//   Validation*                finding and resolving lines of three or more
//   doEffAction / EffType      the effect of a line of four, five, L or T (row, column, cross, five)
//   FillPepper, replare        the refill; moving one vegetable down into an empty cell
//   doDownActionKernel         the settle step once the board is at rest
//   isNotRestart               the move search (is there a swap that makes a line?)
//   Showtip                    the idle hint; ShowTip_Eff the marks of an armed prop
//   tipNumber, NewComerGuide   the step of a level's tutorial guide
//   Left5Moves                 the five-more-moves offer when the moves run out
//   ControlTouch               the input lock (false = locked)
//
// Board coordinates: (row, column), row 0 at the bottom; cell index row * 20 + column;
// only rows < Row_InMap and columns < Col_InMap are used. Everything runs on the
// main thread; the input lock ControlTouch keeps a swap from starting while the
// board moves.
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/core/layer.h"
#include "engine/core/ref.h"
#include "engine/core/sprite.h"
#include "engine/res/tmx.h"
#include "game/board/move_search.h"
#include "game/board/play_hud.h"
#include "game/board/play_screen_hooks.h"
#include "game/board/play_tags.h"
#include "game/rules/guide_parts.h"
#include "game/rules/rules_state.h"
#include "game/rules/thief_parts.h"
#include "game/rules/tool_bar_parts.h"

class PepperBox;
class ObstacleBox;
class BoardLines;

class KernelGame : public engine::Layer {
 public:
  static constexpr int kGrid = 20;
  static constexpr int kCells = 400;
  static constexpr float kCellSize = 78.f;
  static constexpr int kHintActionTag = playTags::kHintAction;  // older names of two piece tags
  static constexpr int kTipMarkTag = playTags::kTipMark;

  using CellList = std::vector<std::pair<float, float>>;  // (row, column) pairs
  using PepperList = std::vector<PepperBox*>;

  // ---- the current level (class statics, shared with every screen) ----
  static int curr_Level;
  static int Target_Type;
  static int Game_Moves;
  static const int* Probabity_type;        // 6 spawn weights: spawnWeights, or a test's own
  static std::array<int, 6> spawnWeights;  // the current level's copy of its record's weights
  static int CollectTarget_num;
  static std::vector<std::array<int, 2>> MycollectTag;  // (code, remaining); empty = none
  static int FormTarget_num;
  static std::vector<int> FormTargetTag;  // shape x 10 + kind; empty = none
  static int CompletePos;
  static bool Witch_show;
  static int Star_Score[3];
  static int Game_Score;
  static int GetStarNumber;
  static bool ControlTouch;  // false = input locked
  static float PauseTime;
  static float delayTime;
  static int Contingent_IceNumber;
  static int Contingent_IronNumber;
  static bool Contingent_boolTarget;
  static bool Buy_CatalystPrower, Buy_BombPrower, Buy_CrossPrower;
  static KernelGame* MyKernelGame;
  static engine::Node* tools_Arr[4];
  static engine::Vec2 tools_Posi[4];
  static engine::Node* good_person;
  static engine::Node* bad_person;
  static int Row_InMap;
  static int Col_InMap;

  // ---- the three board tables, index row * 20 + column, null where empty ----
  // Non-owning views of the live play field's children: a piece belongs to the
  // field (its parent) and goes with it; removePepper and removeObstacle clear the
  // entry before the piece is detached, and the field's destructor clears them all.
  static PepperBox* PepperBox_Arr[kCells];
  static ObstacleBox* ObstacleBox_Arr[kCells];
  static engine::Sprite* guandianBox_Arr[kCells];

  // ---- per play field ----
  engine::Node* boardMap = nullptr;  // the tile map: background and size of the board
  engine::TmxMap boardMapData;
  std::deque<engine::Ref<PepperBox>> bombQueue;
  bool levelRunning = true;
  int bombChain = 0;
  int bigBombSoundState = 0;  // grand-clearance sound state: 0, 999 or 1000
  int endPhaseBombs = 0;
  int spawnCounts[kGrid] = {};
  int cascadeCount = 0;
  int thiefCountdown = 1;
  bool formGuard = false;
  std::vector<std::array<int, 2>> collectTargets;  // display copy of MycollectTag
  int thiefRow = 0;
  int tipNumber = 0;
  std::vector<std::pair<int, int>> tipCells[10];
  std::vector<std::pair<int, int>> tipFirstCells[10];
  engine::Vec2 tipPointA[10], tipPointB[10], tipPointC[10], tipPointD[10], tipPointE[10];
  bool tipFlag[10] = {};
  HintState hint;           // the idle hint (board/move_search.cpp)
  int deadReshuffles = 0;   // reshuffles in a row that left the board dead
  int reshuffleBlocks = 0;  // reshuffle blocking layers now on the play screen

  KernelGame();
  ~KernelGame() override;
  // A play field shown by a screen that answers `screen` (empty hooks: no screen).
  static KernelGame* create(PlayScreenHooks screen = {});
  PlayScreenHooks screen;
  bool init() override;
  void update(float dt) override;  // every frame (heads-up display, characters)
  // Runs fn after `delay` seconds on the virtual clock, unless the play field goes first.
  // These are actions of the play field: stopping all of its actions would drop a
  // scheduled refill or settle step and leave the board locked.
  void after(float delay, std::function<void()> fn);

  // ---- level record and map ----
  // Applies level `level`'s record to the statics, as the play screen does.
  static void takeLevelRecord(int level);
  // Empty when the level can be started, else the fault (file, level, what).
  static std::string checkLevel(int level);
  static std::string mapFileName(int level);
  // While one lives, the level map read by checkLevel is kept for the
  // play field built next, so that an open reads the file once.
  class MapKeptForOpen {
   public:
    MapKeptForOpen();
    ~MapKeptForOpen();
    MapKeptForOpen(const MapKeptForOpen&) = delete;
    MapKeptForOpen& operator=(const MapKeptForOpen&) = delete;
  };
  // The map of a level: the one kept for the open under way, else read now.
  static const engine::LoadResult<engine::TmxMap>& levelMap(int level);
  void initMap();
  void initMapFrame();
  void initguandian();
  void guandianVisibleFalse();
  void clearHintMarks();  // takes the idle hint's glow and arrow away

  // The player's touches reach the board: the input lock is clear and no reshuffle
  // is blocking the screen (what the headless driver's "settle" waits for).
  bool acceptsInput() const { return ControlTouch && reshuffleBlocks == 0 && thief.blockers == 0; }

  // ---- board model ----
  static int cellIndex(int row, int col) { return row * kGrid + col; }
  static bool inGrid(int row, int col) { return row >= 0 && col >= 0 && row < Row_InMap && col < Col_InMap; }
  engine::Vec2 getPoint(int row, int col) const;
  engine::Vec2 cellPoint(const PepperBox* p) const;  // getPoint of the piece's cell
  // The piece or obstacle in a cell, null outside the map (asked in every search of the board).
  static PepperBox* getPepperItem(int row, int col) {
    return inGrid(row, col) ? PepperBox_Arr[cellIndex(row, col)] : nullptr;
  }
  static ObstacleBox* getObstacleItem(int row, int col) {
    return inGrid(row, col) ? ObstacleBox_Arr[cellIndex(row, col)] : nullptr;
  }
  static bool isEmptyBoxOrCrossBoder(int row, int col);
  static bool havePepperBox(int row);
  static bool HaveIceObs();
  static bool HaveIronObs();
  static bool HaveColorTarget();
  float runAllBoxAction();
  int LeftBorder_Number(int row) const;
  int RightBorder_Number(int row) const;
  int UpBorder_Number(int col) const;
  int DownBorder_Number(int col) const;
  // Takes a vegetable off the board: table entry null, piece detached.
  void removePepper(PepperBox* p);

  // ---- swap ----
  PepperBox* getBox2ByDirection(PepperBox* p, char dir);
  void ChangeBoxWithBox(PepperBox* a, PepperBox* b);
  void SwapCenter(PepperBox* a, PepperBox* b);
  void SwapPepperBox(PepperBox* a, PepperBox* b);
  void SwapCatalyst(PepperBox* a, PepperBox* b);

  // ---- matching ----
  bool ValidationY(int row, int col);
  bool ValidationX(int row, int col);
  bool ValidationItem(int row, int col, bool act);
  // The match ValidationItem would resolve at the cell (act true), without resolving it:
  // its members (never the centre) and its effect type code.
  bool findMatch(int row, int col, PepperList& list, int& code);
  bool isT_effType(PepperBox* centre, const PepperList& list);
  // act false: whether a line stands anywhere. act true: resolves every match the
  // pass reaches and tells whether it resolved any (only then is a refill scheduled).
  // A line can stand unresolved when its crossing vegetable lies under an
  // obstacle the pass does not visit; callers then go on as if there were no line.
  bool ValidationAll(bool act);
  // The first match of a whole-board pass, resolved without its follow-up: the
  // pause the refill waits after it, none when no line could be resolved.
  // `standing`: the board's lines as it stands now, when the caller has them.
  std::optional<float> resolveFirstLine(const BoardLines* standing = nullptr);

  // ---- resolution ----
  // Merges one match into its centre; returns the pause the refill waits after it
  // (PauseTime). The caller resolves what else stands and schedules the refill.
  float doPepperActionWithEff(int row, int col, const PepperList& list, int code);
  void doClearPeppAcion(PepperBox* p, bool remove, bool collect, float delay);
  bool doEffActioncenter(PepperBox* centre, int code, int kind, const CellList& cells, bool apply, float delay);

  // ---- refill and settle ----
  void FillPepper();
  bool findNeedToFill(int& row, int& col);
  bool fill(int row, int col, bool act);
  bool searchCell(int row, int col, bool act);  // fill without its memory of failed cells
  void replare(int row, int col, int srow, int scol);
  bool isExistDown(int row, int col);
  bool canLeftRight(int row, int col);
  void addNewPepperBox(int row, int col);
  void doDownActionKernel();
  // Resolves the lines standing on the board, one match at a time, each time from
  // the first cell of the pass again; the pause of the last one, none when no line
  // could be resolved (board/settle.cpp).
  // `standing`: the board's lines as it stands now, when the caller has them.
  std::optional<float> resolveStandingLines(const BoardLines* standing = nullptr);
  // One refill after `pause` + 0.4 s (on level 4's guide step, that step instead).
  void scheduleRefill(float pause);
  // resolveStandingLines and, when it resolved any, the one refill that follows.
  bool resolveLinesThenRefill(const BoardLines* standing = nullptr);

  // ---- move search, hint, reshuffle, target marks ----
  int isNotRestart(int typeCode, int row, int col, int dr, int dc, bool show);
  bool isNotRestartBox(PepperBox* p1, PepperBox* p2, int typeCode, bool show);
  int validationBoxs();
  void update_Showtip(float dt);
  void startHintTimer(float period);
  void stopHintTimer();
  void ReSetPeppers();
  // A board no reshuffle could help: change kinds so that a move exists.
  bool repairDeadBoard();
  // Whether some arrangement of the vegetables a reshuffle moves gives a move.
  static bool anyArrangementHasMove();
  void ShowTip_Eff(engine::Vec2 point, int tool);
  void RemoveAllGameTipEff();

  // ---- operations of the level rules (rules/*.cpp) ----
  void doEffectDispatch(int code, PepperBox* centre);
  void doRowEffAction(PepperBox* p);
  void doColEffAction(PepperBox* p);
  // `shape` is traced as the effect's code: 3 a T, 5 an L or a plus.
  void doCrossEffAction(PepperBox* p, int shape = 3);
  void doFiveEffAction(PepperBox* p);
  void doBombPepperAction(PepperBox* p);
  void PushBackBomb(PepperBox* p, int mode);
  void doFinalBigBombAction();
  void doBombQueueStep();  // the settle step's bomb branch
  // ---- level rules: displays and per-field state (rules/*.cpp) ----
  void showRowEff(PepperBox* p, int left, int right);
  void showColEff(PepperBox* p, int down, int up);
  void showCrossEff(PepperBox* p, int right, int left, int down, int up);
  void showCircleEff(engine::Vec2 position);
  void ShowTipWithFormShape(const CellList& cells);
  static engine::Node* CreateFormShape(int code);
  // The five-more-moves purchase, as the offer button's release runs it.
  void buyFiveMoves();
  RulesState rules;  // score ring, stars, shapes shown, colour jewel, offers
  // ---- end of the level rules' block ----
  void doObstacle_Center(int row, int col, bool destroy);
  void doObstacle_StoneClear(int row, int col, bool destroy);
  void doObstacle_IceClear(int row, int col, bool destroy);
  void doObstacle_ChainClear(int row, int col);
  void GetBombPepperArounddoStoneClear(PepperBox* p);
  void removeObstacle(int row, int col);
  void CollectTargetCenter(int code, engine::Vec2 position, float delay);
  void AddGameScoreAction(int points);
  bool isWin();
  void ShowGoodAmazing(int n);
  // The cells of the match that fulfil the current shape target (empty: none).
  CellList formShapeCells(int code, int kind, const CellList& cells);
  void ShowNextFormShape(const CellList& cells);
  void ShowColor_JewelAction(int n);
  void ClearColor_Jewel();
  void initTargetFrame();
  void initTargetTip();
  void doToolsCenterWithId(int id, int row, int col);
  // The boosters the level start hands the next play field (bomb, potions,
  // mana cross): each one set becomes one booster piece on a random vegetable
  // when that field builds its board (initMapTools). Replaces any earlier
  // choice; the flags are cleared again when the play field goes.
  static void setBoughtBoosters(bool bomb, bool potions, bool cross);
  void initMapTools();
  void initTools();
  // ---- props in play (rules/props.cpp, rules/tool_bar.cpp) ----
  void doTool_ShovelEff(int row, int col);            // hammer
  void doTool_Growth_hormoneEff(int row, int col);    // magic wand
  void doTool_Pepper_CollectorEff(int row, int col);  // glass jar
  void doTool_TorchEff(int row, int col);             // fire torch
  void doTool_CatalystEff(int row, int col);          // potions (the catalyst swap)
  void doTool_BombEff(int row, int col);              // bomb piece
  void doTool_CrossProwerEff(int row, int col);       // mana cross piece
  void addBtnDown(int slot);                          // a slot's "+": buy one
  void putToolDown();                                 // the armed tool goes back to the bar
  ToolBarParts toolBar;
  // ---- the thief (rules/thief.cpp) ----
  void onClickQuXiaoKuangButton();  // the drive-away panel
  void doTool_SpecialKiller();      // drives the thief away for the rest of the level
  ThiefParts thief;
  void initRole();
  void initWitchPieces();
  void initWitchButtons();
  void thiefWinLoop();
  void GoodPersonAni(int index, int arg);
  void witchGetReady(bool afterCatalyst);
  void ShowWitchAction();
  void WitchGiddy(int n);
  void Person_GameWinShowAni();
  void useParticle();
  void startCelebration();
  // ---- the guides of the first levels (rules/guides.cpp, guide_steps.cpp, guide_props.cpp) ----
  void RemoveNewComerGuide();
  void New_ShowtipUse();
  void Level212223AddNewTip();
  void showNewComerGuideCenter();
  void InitNew_ShowtipCenter();
  void initNewComerGuideWithLevel();
  void showNewComerGuideLayer();
  void menuTipPlayCallBack(engine::Node* pressed);
  void SpecialLevel11Guide();
  void ShowPropTipNew(int unused);
  static bool isTipLevel();
  static bool isNewTipLevel();
  static bool isPropTipLevel();
  void showLevel9CollectTip();
  guide::FieldState guides;
  // A guide's bubble is up and waits for a tap or its go button.
  bool guideWaitsForPlayer() const;
  void showOutOfMove();
  void showLevelComplete();
  // ---- heads-up display and play-screen hooks (board/play_hud.cpp) ----
  void initUi();
  void initLeftTop();
  void RefreshMoveLab();
  void startBonusHandOver();                                      // the play screen's bonus sequence of a won level
  void onKeyReleased(engine::KeyCode key, engine::Event* event);  // the back key
  PlayHud hud;
  // ---- handed over to the level rules by the play screen ----
  void ShowLeft5Moves();  // the five-more-moves offer
  void RemoveLeft5Moves();
  void ShowGameWin_MoveReward();       // bonus time of a won level
  void refreshToolBar();               // every frame: the tool bar from the inventory
  void toolButtonPressed(int slot);    // touch down on a tool-bar button
  void useToolAt(engine::Vec2 point);  // the touch release that aims the armed tool
  void initBackKey();

 private:
  // Guide steps (rules/guide_*.cpp).
  engine::Layer* newGuideLayer(bool takesTouches, int z);
  void endGuide();
  void liftTargetDisplay(int panelZ, int pictureZ);
  void liftTopBar(int by);
  void tellGuide();
  bool guidedSwapPlays(int group);
  void openBoardIfGuidedSwapFails();
  void showGuideStep();
  void showLevelEnding(const std::string& text);
  void showLevel1Start();
  void showLevel4Start();
  void showLevel7Start();
  void level7Tap();
  void showLevel9Start();
  void showLevel13Start();
  void showSlidingStep(const std::string& text, float height);
  void showPropUseStep();
  void showLevel18ThiefBubble();
  void readExchangeBoard(const std::string& file);
  void randomFill();
  void readTipPosition(int code, int row, int col);
  void swapBack(PepperBox* a, PepperBox* b);
  void afterSwap(PepperBox* a, PepperBox* b);
  void spendMove(bool catalyst);
  void growCentre(int row, int col, int n);
  void showHintMove(int kase, PepperBox* x, PepperBox* a, PepperBox* b);
  // The glow under the vegetables of the hinted move and the arrow from the
  // one to move towards `to` (board/hint_marks.cpp).
  void showHintMarks(const std::vector<PepperBox*>& line, PepperBox* mover, engine::Vec2 to);
  void reshuffleFollowUp();
};
