#include "game/level/level_bottom.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/core/game_constant.h"
#include "game/core/main_model.h"
#include "game/level/game_controller.h"

namespace ballrun {

void LevelBottom::FixedUpdate() {
    if (MainModel::health <= 0) return;  // dead already: the body is out of the simulation
    if (!m_ball) m_ball = gameObject()->scene()->FindWithTag(GameConstant::TAG_PLAYER);
    const engine::GameObject* ball = m_ball.get();
    if (ball && ball->position().y < gameObject()->position().y + m_lowest - kMargin)
        GameController::UpdateHealth(-kHealthReduce);
}

}  // namespace ballrun
