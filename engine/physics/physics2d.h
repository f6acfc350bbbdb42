#pragma once
// Global physics settings and scene queries.
//
// Settings (shared by every scene's world): gravity, solver iterations, the layer collision
// matrix (which pairs of layers 0..31 make contacts; all pairs by default) and the query
// options below. Change them on the main thread, never from a physics message's middle of a
// Box2D step (there is no such place for game code anyway).
//
// Queries run against the worlds of the loaded scenes (the persistent one and the active
// one; bodies of different scenes never touch each other) or an explicit scene. They see the
// bodies as placed by the last step, plus colliders enabled or changed since (those are built
// on demand). Masks select layers; the collision matrix does not apply to queries.
//   queriesHitTriggers (default true): trigger colliders are hit too.
//   queriesStartInColliders (default true): a ray or shape that starts inside a collider hits
//     it at distance 0, with the normal opposite to the cast direction and the point at the
//     origin. Overlaps of the cast shape at the start count the same way.
// Distances are world units; an omitted distance means kMaxDistance. Results are nearest
// first; the *All variants report each collider once (its nearest hit).

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/physics/raycast_hit2d.h"

namespace engine {

class Scene;
class Collider2D;

class Physics2D {
  public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kMaxDistance = 100000.0f;

    // Settings.
    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
    static int velocityIterations();
    static int positionIterations();
    static void SetIterations(int velocity, int position);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool hit);
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static bool GetLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) {
        SetLayerCollision(layerA, layerB, !ignore);
    }
    // The layers that `layer` makes contacts with.
    static uint32_t GetLayerCollisionMask(int layer);
    // Bumped by every matrix change; worlds re-filter their contacts when it moves.
    static uint64_t collisionMatrixVersion();
    // Every setting back to its default (tests).
    static void ResetSettings();

    // Queries over the loaded scenes.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kMaxDistance,
                                uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = kMaxDistance,
                                                uint32_t layerMask = kDefaultRaycastLayers);
    // Whether Raycast would hit anything; cheaper in a big level when which and where do
    // not matter.
    static bool RaycastAny(Vec2 origin, Vec2 direction, float distance = kMaxDistance,
                           uint32_t layerMask = kDefaultRaycastLayers);
    // `size` is the full box size, `angle` its rotation in degrees.
    static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                float distance = kMaxDistance,
                                uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                float distance = kMaxDistance,
                                                uint32_t layerMask = kDefaultRaycastLayers);
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction,
                                   float distance = kMaxDistance,
                                   uint32_t layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                    uint32_t layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius,
                                     uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle,
                                  uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  uint32_t layerMask = kDefaultRaycastLayers);

    // The same against one scene's world only.
    static RaycastHit2D Raycast(Scene& scene, Vec2 origin, Vec2 direction, float distance,
                                uint32_t layerMask);
    static std::vector<RaycastHit2D> RaycastAll(Scene& scene, Vec2 origin, Vec2 direction,
                                                float distance, uint32_t layerMask);
    static RaycastHit2D BoxCast(Scene& scene, Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                float distance, uint32_t layerMask);
    static std::vector<RaycastHit2D> BoxCastAll(Scene& scene, Vec2 origin, Vec2 size, float angle,
                                                Vec2 direction, float distance, uint32_t layerMask);
    static std::vector<Collider2D*> OverlapBoxAll(Scene& scene, Vec2 center, Vec2 size, float angle,
                                                  uint32_t layerMask);
    static std::vector<Collider2D*> OverlapCircleAll(Scene& scene, Vec2 center, float radius,
                                                     uint32_t layerMask);
    static std::vector<Collider2D*> OverlapPointAll(Scene& scene, Vec2 point, uint32_t layerMask);
};

}  // namespace engine
