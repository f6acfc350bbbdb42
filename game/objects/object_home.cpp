#include "game/objects/object_home.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/game_constant.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"
#include "game/level/level_stats.h"

namespace ballrun {

void ObjectHome::Reflect(engine::ComponentType<ObjectHome>& t) {
    t.Field("m_textStar", &ObjectHome::m_textStar)
        .Field("m_hitBox", &ObjectHome::m_hitBox)
        .Field("m_finishPoint", &ObjectHome::m_finishPoint)
        .Field("m_starIcon", &ObjectHome::m_starIcon)
        .Field("m_ballIcon", &ObjectHome::m_ballIcon)
        .Field("m_skeleton", &ObjectHome::m_skeleton);
}

void ObjectHome::Awake() {
    m_subs += GameController::updatePointEvent.Subscribe([this](int v) { OnStarUpdate(v); });
    m_subs +=
        GameController::updateTargetEvent.Subscribe([this](TargetType t) { OnTargetUpdate(t); });
    m_subs += GameController::activeBossEvent.Subscribe(
        [this](const std::string&, bool) { OnActiveBoss(); });
    m_subs += GameController::bossDieEvent.Subscribe([this](bool d) { OnBossDie(d); });
    m_subs += GameController::readyEvent.Subscribe([this] { OnReady(); });
    m_subs += areaEvent.Subscribe([this](bool s) { OnArea(s); });
    if (auto* hit = m_hitBox.get()) hit->SetEnabled(false);
    m_stop = true;
    m_complete = true;
    m_area = m_opened = m_bossDead = m_hasBoss = false;
    if (auto* icon = m_starIcon.get()) icon->SetActive(false);
    if (auto* icon = m_ballIcon.get()) icon->SetActive(false);
    if (auto* label = m_textStar.get()) label->text.clear();
}

void ObjectHome::OnDestroy() {
    m_subs.clear();
}

void ObjectHome::OnBossDie(bool isDead) {
    m_hasBoss = true;
    if (isDead)
        StartRoutine(DelayOpen());
    else
        m_bossDead = false;
}

engine::Routine ObjectHome::DelayOpen() {
    co_await engine::WaitSeconds(1.0f);
    m_bossDead = true;
}

void ObjectHome::OnReady() {
    if (!m_hasBoss) m_bossDead = true;
    m_stop = false;
}

void ObjectHome::OnArea(bool status) {
    m_area = status;
    if (status && m_complete && !m_opened && m_bossDead) Open();
}

void ObjectHome::OnStarUpdate(int value) {
    if (auto* label = m_textStar.get(); label && !m_bossHidden) label->text = std::to_string(value);
    if (value <= 0) {
        m_complete = true;
        if (m_area && !m_opened) Open();
    }
}

void ObjectHome::OnTargetUpdate(TargetType type) {
    if (m_bossHidden) return;
    if (auto* icon = m_starIcon.get()) icon->SetActive(type == TargetType::Star);
    if (auto* icon = m_ballIcon.get()) icon->SetActive(type == TargetType::Ball);
}

void ObjectHome::OnActiveBoss() {
    m_bossHidden = true;
    if (auto* icon = m_starIcon.get()) icon->SetActive(false);
    if (auto* icon = m_ballIcon.get()) icon->SetActive(false);
    if (auto* label = m_textStar.get()) label->gameObject()->SetActive(false);
}

void ObjectHome::Open() {
    engine::Vec2 p = gameObject()->position();
    SoundManager::PlaySound3D(GameConstant::AUDIO_HOME_OPEN, 10.0f, false, p.x, p.y);
    m_opened = true;
    LevelStats::exitOpenFrame = engine::Time::frameCount();
    if (auto* s = m_skeleton.get()) {
        if (auto* state = s->state()) state->SetAnimation(0, "open", false);
        m_subs += s->instance().onComplete.Subscribe(
            [this](engine::TrackEntry& e) { OnOpenComplete(e); });
    }
    StartRoutine(WaitingActiveDoor());
}

engine::Routine ObjectHome::WaitingActiveDoor() {
    co_await engine::WaitSeconds(1.0f);
    if (auto* hit = m_hitBox.get()) hit->SetEnabled(true);
}

void ObjectHome::OnOpenComplete(engine::TrackEntry& entry) {
    if (entry.AnimationName() != "open") return;
    engine::Vec2 p = gameObject()->position();
    m_soundWheel = SoundManager::PlaySound3D(GameConstant::AUDIO_HOME_WHEEL, 10.0f, true, p.x, p.y);
    if (auto* s = m_skeleton.get())
        if (auto* state = s->state()) state->SetAnimation(0, "open2", true);
}

void ObjectHome::OnTriggerEnter2D(engine::Collider2D* other) {
    if (m_stop || !other || !other->gameObject()->CompareTag(GameConstant::TAG_PLAYER)) return;
    // Only the hit box finishes; the approach area reports through its own component.
    if (!m_hitBox || !m_hitBox->enabled()) return;
    engine::GameObject::Destroy(m_soundWheel.get());
    m_stop = true;
    engine::GameObject* finish = m_finishPoint.get();
    engine::Vec2 at = finish ? finish->position() : gameObject()->position();
    GameController::Finish(engine::Vec3(at, 0.0f));
}

void ObjectHomeChild::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(GameConstant::TAG_PLAYER))
        ObjectHome::areaEvent.Raise(true);
}

void ObjectHomeChild::OnTriggerExit2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(GameConstant::TAG_PLAYER))
        ObjectHome::areaEvent.Raise(false);
}

}  // namespace ballrun
