#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/fx/particle_settings.h"
#include "engine/res/file_utils.h"
#include "engine/ui/make.h"
#include "engine/ui/picture.h"

namespace engine {

namespace {

ParticleSettings placeholderBurst() {
  ParticleSettings s;
  s.maxParticles = 20;
  s.duration = 0.3f;
  s.emissionRate = 60;
  s.life = 0.5f;
  s.angleVariance = 180;
  s.speed = 120;
  s.startSize = 12;
  return s;
}

// Emitter files read so far, by name: effects are made by the dozen in a turn
// and the same few files serve them all. Like a loaded picture, a file read
// once is not read again; one that could not be read (missing, broken) is
// tried again at the next creation. Forgotten when the content roots or search
// paths change.
std::shared_ptr<const ParticleSettings> loadedEmitter(const std::string& file, std::string& error) {
  // Shared with the emitters made from them, which keep them if the table is emptied.
  static std::unordered_map<std::string, std::shared_ptr<const ParticleSettings>> loaded;
  static std::uint64_t generation = 0;
  std::uint64_t now = FileUtils::instance().generation();
  if (now != generation) {
    loaded.clear();
    generation = now;
  }
  auto it = loaded.find(file);
  if (it != loaded.end()) return it->second;
  ParticleSettings settings;
  if (!loadParticleFile(file, settings, error)) return nullptr;
  return loaded.emplace(file, std::make_shared<const ParticleSettings>(std::move(settings))).first->second;
}

// The picture of an emitter's particles, found once for all the effects of
// that file while the picture caches stay as they were. Emitters share it
// and keep theirs if the table is emptied.
std::shared_ptr<const SpriteFrame> particlePicture(const std::string& texture) {
  // Never destroyed: its textures may outlive the caches at exit.
  static auto* found = new std::unordered_map<std::string, std::shared_ptr<const SpriteFrame>>();
  static std::uint64_t generation = ~std::uint64_t{0};
  const std::uint64_t now = pictureGeneration();  // read first: a picture loaded here counts as a change
  if (now != generation) {
    found->clear();
    generation = now;
  }
  auto it = found->find(texture);
  if (it == found->end())
    it = found->emplace(texture, std::make_shared<const SpriteFrame>(ui::loadPicture(texture))).first;
  return it->second;
}

// Where the emitter stands in its parent: getNodeToParentTransform() applied
// to its own origin. An emitter has no size, so the anchor sits on the
// position and turning or scaling about it moves nothing: the answer is the
// position (a negative zero coming out positive, as from the sums of the
// transform), found without building the transform.
Vec2 originInParent(const Node& node) {
  const Vec2 ap = node.getAnchorPointInPoints();
  if (ap.x == 0 && ap.y == 0 && !node.isIgnoreAnchorPointForPosition() && std::isfinite(node.getRotation()) &&
      std::isfinite(node.getScaleX()) && std::isfinite(node.getScaleY())) {
    const Vec2& p = node.getPosition();
    return Vec2(p.x + 0.f, p.y + 0.f);
  }
  return node.getNodeToParentTransform().apply(Vec2());
}

}  // namespace

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings) {
  return ui::finishCreate(new ParticleSystem(ParticleSim(settings)));
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
  std::string error;
  std::shared_ptr<const ParticleSettings> settings = loadedEmitter(file, error);
  if (!settings) {
    log::error("particles: %s", error.c_str());
    return createWithSettings(placeholderBurst());
  }
  return ui::finishCreate(new ParticleSystem(std::move(settings)));
}

bool ParticleSystem::init() {
  if (!Node::init()) return false;
  // The emitter's seed comes from the effects' sequence at creation (never
  // from the game's own draws); its draws at every frame then come from
  // its private stream.
  random_.seed(effectsSeed());
  const std::string& texture = sim_.settings().texture;
  if (!texture.empty()) picture_ = particlePicture(texture);
  // As Node::scheduleUpdate(), with a place to rest.
  getScheduler()->scheduleUpdate(&Node::runUpdate, this, 0, !isRunning(), this, &rest_);
  return true;
}

namespace {
// Steps an emitter keeps at most before taking them (a minute of frames;
// the board's bursts are over within two seconds, and an effect that plays
// for ever mostly leaves with its vegetable well within a minute).
constexpr std::size_t kPlannedRoom = 4096;

// Room for the steps an emitter keeps, to begin with.
constexpr std::size_t kFirstRoom = 64;

// The buffers of the steps kept by emitters gone, of the first room, for
// the next ones made.
std::vector<std::unique_ptr<Micros[]>>& spareStepBuffers() {
  static auto* spare = new std::vector<std::unique_ptr<Micros[]>>();  // never destroyed: emitters may outlive it at exit
  return *spare;
}

// A buffer of the first room, from the spares when there is one.
std::unique_ptr<Micros[]> takeStepBuffer() {
  auto& spare = spareStepBuffers();
  if (spare.empty()) return std::unique_ptr<Micros[]>(new Micros[kFirstRoom]);
  std::unique_ptr<Micros[]> buffer = std::move(spare.back());
  spare.pop_back();
  return buffer;
}

// Keeps `buffer` (of `room` steps) for the next emitter if it has the first
// room and there are not many spares already.
void giveStepBuffer(std::unique_ptr<Micros[]>& buffer, std::size_t room) {
  auto& spare = spareStepBuffers();
  if (room == kFirstRoom && spare.size() < 32) spare.push_back(std::move(buffer));
}

bool nobodyDraws() {
  Director* director = Director::getInstance();
  return !director->getRenderBackend() && director->getActionManager()->skipsUnseenSteps();
}
}  // namespace

ParticleSystem::~ParticleSystem() { giveStepBuffer(planEnds_, planRoom_); }

void ParticleSystem::onEnter() {
  // Its rest is worked out before Node::onEnter() lets its update run, so
  // that the update starts at rest.
  // Kept steps run on from where they ended: taken before the time off
  // the scene is left out.
  if (planned_ && planCount_ > 0) playPlannedSteps();
  // Time off the scene does not count.
  lastMicros_ = Director::getInstance()->nowMicros();
  planStart_ = lastMicros_;
  if (fixed_ && !planned_ && nobodyDraws() && sim_.finishFromStart(random_, planFinish_)) {
    planned_ = true;
    planElapsed_ = 0;
    if (planRoom_ == 0) {
      planEnds_ = takeStepBuffer();
      planRoom_ = kFirstRoom;
    }
    planCount_ = 0;
  }
  restIfUnseen();
  Node::onEnter();
}

void ParticleSystem::onExit() {
  // The frames it was passed by still count (its update, paused or
  // unscheduled now, hands them over); the time off the scene will not.
  Node::onExit();
  rest_.setUntil(0);
}

// Steps by the exact clock rather than the frame's dt, so emission ends and
// deaths fall on exact times.
void ParticleSystem::stepTo(Micros now) const {
  if (planned_) {
    planStep(now);
    return;
  }
  const Micros step = now - lastMicros_;
  lastMicros_ = now;
  takeStep(step);
}

void ParticleSystem::takeStep(Micros step) const {
  if (sim_.quietStep(step)) return;
  // Where the emitter stands matters only to the particles born now.
  Vec2 origin;
  if (sim_.birthDueWithin(step)) origin = originInParent(*this);
  sim_.advance(step, origin.x, origin.y, random_);
}

void ParticleSystem::planStep(Micros now) const {
  const Micros step = now - lastMicros_;
  lastMicros_ = now;
  if (planCount_ == planRoom_) growPlannedRoom(planCount_ + 1);
  planEnds_[planCount_++] = now;
  if (step > 0) planElapsed_ += step;
  if (planCount_ >= kPlannedRoom) playPlannedSteps();
}

int ParticleSystem::planSteps(const Micros* ends, int n) const {
  // As planStep() for each, in one go.
  const std::size_t held = planCount_;
  n = int(std::min<std::size_t>(std::size_t(n), kPlannedRoom - held));
  if (n <= 0) return 0;
  if (planRoom_ < held + std::size_t(n)) growPlannedRoom(held + std::size_t(n));
  std::copy(ends, ends + n, planEnds_.get() + held);
  // Frame ends come in order, so the steps after the first add up to the
  // span they cover.
  planElapsed_ += std::max<Micros>(ends[0] - lastMicros_, 0) + (ends[n - 1] - ends[0]);
  planCount_ = held + std::size_t(n);
  lastMicros_ = ends[n - 1];
  if (planCount_ >= kPlannedRoom) playPlannedSteps();
  return n;
}

void ParticleSystem::growPlannedRoom(std::size_t needed) const {
  const std::size_t room = std::max(needed, 2 * planRoom_);
  std::unique_ptr<Micros[]> bigger(new Micros[room]);
  std::copy(planEnds_.get(), planEnds_.get() + planCount_, bigger.get());
  giveStepBuffer(planEnds_, planRoom_);
  planEnds_ = std::move(bigger);
  planRoom_ = room;
}

void ParticleSystem::playPlannedSteps() const {
  planned_ = false;
  Micros from = planStart_;
  for (std::size_t i = 0; i < planCount_; ++i) {
    takeStep(planEnds_[i] - from);
    from = planEnds_[i];
  }
  planCount_ = 0;
}

void ParticleSystem::makeUpFrames(const Micros* ends, int passed) const {
  int i = 0;
  if (planned_) i = planSteps(ends, passed);
  // Mostly quiet steps, taken in one go; any other (a step of no time, or
  // one kept back too many) the long way.
  while (i < passed) {
    i += sim_.quietStepsTo(lastMicros_, ends + i, passed - i);
    if (i > 0) lastMicros_ = ends[i - 1];
    if (i < passed) stepTo(ends[i++]);
  }
}

void ParticleSystem::update(float) {
  makeUpRest();
  stepTo(Director::getInstance()->nowMicros());
  if (autoRemove_ && finished() && getParent()) {
    removeFromParent();
    return;
  }
  restIfUnseen();
}

void ParticleSystem::restIfUnseen() {
  if (!nobodyDraws()) {
    rest_.setUntil(0);
    return;
  }
  long long quiet, elapsed;
  if (planned_) {
    // Nothing happens by itself before the end, nor after it (or at all
    // without auto-removal).
    quiet = autoRemove_ && !finished() ? planFinish_ : std::numeric_limits<long long>::max();
    elapsed = planElapsed_;
  } else {
    quiet = fixed_ ? sim_.finishUntilMicros() : sim_.quietUntilMicros();
    elapsed = sim_.elapsedMicros();
  }
  const long long ahead = quiet - elapsed;
  rest_.setUntil(quiet == std::numeric_limits<long long>::max() ||
                         ahead > std::numeric_limits<Micros>::max() - lastMicros_
                     ? std::numeric_limits<Micros>::max()
                     : lastMicros_ + ahead);
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  lookAt();
  rest_.setUntil(0);  // drawn: every frame from now on
  if (sim_.particles().empty()) return;
  const ParticleSettings& s = sim_.settings();
  AffineTransform toParent = getNodeToParentTransform();
  AffineTransform parentWorld = world * toParent.inverse();
  Vec2 zero = toParent.apply(Vec2());
  BlendMode blend = s.additive ? BlendMode::Additive : BlendMode::Alpha;
  const bool hasPicture = picture_ != nullptr;
  Rect trimmed = hasPicture ? ui::trimmedRect(*picture_) : Rect(0, 0, 1, 1);
  const float cu[4] = {0, 1, 1, 0}, cv[4] = {0, 0, 1, 1};  // corners: bl, br, tr, tl
  for (const Particle& p : sim_.particles()) {
    float half = p.size / 2;
    if (half <= 0) continue;
    float rad = -p.rotation * 3.14159265f / 180.f;  // clockwise
    float cs = std::cos(rad), sn = std::sin(rad);
    Color4B colour(uint8_t(p.colour.r * state.color.r), uint8_t(p.colour.g * state.color.g),
                   uint8_t(p.colour.b * state.color.b), uint8_t(p.colour.a * state.opacity));
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
      float cx = (cu[i] * 2 - 1) * half, cy = (cv[i] * 2 - 1) * half;
      Vec2 local(p.x + cx * cs - cy * sn, p.y + cx * sn + cy * cs);
      Vec2 w =
          s.grouped ? world.apply(local) : parentWorld.apply(Vec2(p.originX, p.originY) + toParent.apply(local) - zero);
      quad[i].x = w.x;
      quad[i].y = w.y;
      quad[i].color = colour;
      if (hasPicture) {
        Vec2 at(trimmed.origin.x + cu[i] * trimmed.size.width, trimmed.origin.y + cv[i] * trimmed.size.height);
        ui::textureCoord(*picture_, at, quad[i].u, quad[i].v);
      }
    }
    queue.addQuad(hasPicture ? picture_->texture.get() : nullptr, blend, quad);
  }
}

}  // namespace engine
