#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace eng {

namespace {

// Which record a Bullet object's user pointer holds.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

// Broadphase groups. Triggers and bodies without a solid shape pair with nothing in the
// simulation; trigger contacts are found by their own queries after each step.
constexpr int kStaticGroup = 1 << 0;
constexpr int kDynamicGroup = 1 << 1;
constexpr int kKinematicGroup = 1 << 2;
constexpr int kQueryOnlyGroup = 1 << 3;

constexpr float kMinExtent = 1e-4f;  // [units] Bullet's shapes misbehave at zero size
constexpr float kBoxMargin = 0.04f;  // [units] Bullet's default; smaller for thin boxes
// [units] "unlimited" rays stop here: far beyond any level, still exact in float.
constexpr float kMaxRayLength = 1e5f;

btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const Pose&) const = default;
};

btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation), ToBt(p.position));
}

Pose ObjectPose(const Transform& t) {
  return {t.position(), t.rotation()};
}

Pose ColliderPose(const Collider& c) {
  const Transform& t = c.transform();
  const glm::vec3 center = c.center();
  const bool centred = center == glm::vec3(0.0f);
  return {centred ? t.position() : t.TransformPoint(center), t.rotation()};
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::uintptr_t Address(const Collider* c) {
  return reinterpret_cast<std::uintptr_t>(c);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records

struct BodyRecord;

/// One enabled collider. A solid collider of a rigid body is a child of the body's compound
/// shape; every other collider (static, or a trigger) is a Bullet object of its own that
/// follows its transform.
struct ColliderRecord {
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object, or null while in a compound
  BodyRecord* body = nullptr;                 // the rigid body it moves with
  bool inCompound = false;
  bool placedAsTrigger = false;
  bool shapeDirty = true;
  bool syncPending = false;  // its transform (or a parent) moved since it was last synced
  std::uint64_t order = 0;   // rises with enable order: the order colliders are synced in
  Pose pose;
  glm::vec3 scale{1.0f};
};

struct BodyRecord {
  RigidBody* rb = nullptr;
  std::unique_ptr<btSphereShape> placeholder;  // the shape while it has no solid collider
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> solids;
  Pose written;  // the object's placement as last pushed or written back
  bool shapeDirty = false;
  bool inWorld = false;
};

namespace {

/// The collider record behind a Bullet shape hit, resolving compound children by index.
ColliderRecord* RecordOfShape(const btCollisionObject* object, const btCollisionShape* shape,
                              int childIndex) {
  if (shape != nullptr && shape->getUserPointer() != nullptr) {
    return static_cast<ColliderRecord*>(shape->getUserPointer());
  }
  if (object->getUserIndex() == kColliderObject) {
    return static_cast<ColliderRecord*>(object->getUserPointer());
  }
  if (object->getUserIndex() == kBodyObject) {
    auto* b = static_cast<BodyRecord*>(object->getUserPointer());
    if (b->compound && childIndex >= 0 && childIndex < b->compound->getNumChildShapes()) {
      return static_cast<ColliderRecord*>(b->compound->getChildShape(childIndex)->getUserPointer());
    }
  }
  return nullptr;
}

struct RayFilter {
  std::uint32_t layerMask;
  bool hitTriggers;
  bool Accepts(const ColliderRecord& r) const {
    if (!hitTriggers && r.collider->isTrigger())
      return false;
    return (layerMask & LayerMask::Bit(r.collider->gameObject().layer())) != 0;
  }
  // Whole objects that cannot give an accepted hit are skipped before any shape test.
  bool MayAccept(const btCollisionObject* object) const {
    if (object->getUserIndex() == kColliderObject) {
      return Accepts(*static_cast<const ColliderRecord*>(object->getUserPointer()));
    }
    if (object->getUserIndex() == kBodyObject) {
      return !static_cast<const BodyRecord*>(object->getUserPointer())->solids.empty();
    }
    return false;
  }
};

struct RayHitRecord {
  ColliderRecord* record;
  float fraction;
  btVector3 normal;
};

/// Every hit along a ray, for `RaycastAll`.
class AllRayHits : public btCollisionWorld::RayResultCallback {
 public:
  explicit AllRayHits(const RayFilter& filter) : filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = RecordOfShape(r.m_collisionObject, nullptr, child);
    if (rec == nullptr || !filter_.Accepts(*rec))
      return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({rec, r.m_hitFraction, normal});
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep the full length: every hit is wanted
  }

  std::vector<RayHitRecord> hits;

 private:
  const RayFilter& filter_;
};

/// Whether Bullet's own walks of one tree (ray tests, box queries) reach leaf `a` before leaf
/// `b`: they take a node's second child, and everything below it, before its first.
bool WalkedBefore(const btDbvtNode* a, const btDbvtNode* b) {
  if (a == b)
    return false;
  const auto depth = [](const btDbvtNode* n) {
    int d = 0;
    for (; n->parent != nullptr; n = n->parent)
      ++d;
    return d;
  };
  int da = depth(a);
  int db = depth(b);
  for (; da > db; --da)
    a = a->parent;
  for (; db > da; --db)
    b = b->parent;
  while (a->parent != b->parent) {
    a = a->parent;
    b = b->parent;
  }
  return a == a->parent->childs[1];
}

const btDbvtNode* RootOf(const btDbvtNode* n) {
  while (n->parent != nullptr)
    n = n->parent;
  return n;
}

/// A leaf of the broadphase with the tree it is in: 0 (moving set) or 1 (resting set).
struct TreeLeaf {
  int tree = 0;
  const btDbvtNode* leaf = nullptr;
};

/// Bullet's world queries walk tree 0, then tree 1, each in its own order.
bool WalkedBefore(const TreeLeaf& a, const TreeLeaf& b) {
  if (a.tree != b.tree)
    return a.tree < b.tree;
  return WalkedBefore(a.leaf, b.leaf);
}

/// Bullet tests a ray against a convex shape by advancing a point from the ray's start, each
/// step up to a plane that separates the point from the shape, until it is close to the shape;
/// it reports where the point stopped. Steps only ever move the point on, so the first step
/// alone tells where a hit can begin at the earliest. This takes that step as Bullet does.
/// False when Bullet gives up at that step (the ray does not approach the shape); else
/// `earliest` is the ray fraction reached, below which no hit on the shape is reported.
bool FirstStep(const btConvexShape& point, const btConvexShape& shape, const btTransform& from,
               const btTransform& to, const btTransform& at, btScalar& earliest) {
  // The same arithmetic as btSubsimplexConvexCast, to the bit: the shape does not move, but
  // its (zero) motion is taken off the ray's all the same.
  const btVector3 r = (to.getOrigin() - from.getOrigin()) - (at.getOrigin() - at.getOrigin());
  btVector3 supportA = from(point.localGetSupportingVertex(-r * from.getBasis()));
  btVector3 supportB = at(shape.localGetSupportingVertex(r * at.getBasis()));
  const btVector3 v = supportA - supportB;
  earliest = 0;
  if (!(v.length2() > btScalar(0.0001)))
    return true;  // Bullet takes no step at all; let it decide
  supportA = from(point.localGetSupportingVertex(-v * from.getBasis()));
  supportB = at(shape.localGetSupportingVertex(v * at.getBasis()));
  const btVector3 w = supportA - supportB;
  const btScalar vDotW = v.dot(w);
  if (vDotW > btScalar(0.)) {
    const btScalar vDotR = v.dot(r);
    if (vDotR >= -(SIMD_EPSILON * SIMD_EPSILON))
      return false;
    earliest = btScalar(0.) - vDotW / vDotR;
  }
  return true;
}

/// [units along a ray from `from`] a bound below the first step (`FirstStep`) of any shape
/// inside the node's bounds, so below any hit on one: that step ends on a plane that separates
/// the ray's start from the shape, and a shape inside the bounds reaches no nearer to the start
/// than the bounds' distance less their diagonal. (Every shape here is convex, or a compound of
/// convex ones.) A little is taken off, so that rounding can never drop a shape that could
/// still win.
btScalar EarliestWithin(const btDbvtNode* node, const btVector3& from) {
  const btVector3& lo = node->volume.Mins();
  const btVector3& hi = node->volume.Maxs();
  const btVector3 outside = (lo - from).absolute() + (from - hi).absolute() - (hi - lo);
  const btScalar distance = (btScalar(0.5) * outside).length();
  return (distance - (hi - lo).length()) * btScalar(0.999) - btScalar(0.01);
}

/// The nearest hit along a ray, exactly as `btCollisionWorld::rayTest` with a closest-hit
/// callback reports it: the same shape tests on the same segment, ties going to the shape
/// Bullet reaches first. The broadphase is walked nearer boxes first; a box whose shapes all
/// start beyond the best hit so far (`EarliestWithin`) is passed by, and a shape whose first
/// step does (`FirstStep`) is not tested further. So an unlimited ray through the school tests
/// the walls it meets first, not every wall behind them.
///
/// Bounds alone could not rule those out: on a long ray Bullet's test may stop a few units
/// short of a shape it grazes, so a hit can lie well outside the shape's bounds.
class NearestRayHit : public btCollisionWorld::RayResultCallback {
 public:
  explicit NearestRayHit(const RayFilter& filter) : filter_(filter), point_(btScalar(0.0)) {
    point_.setMargin(0.f);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = RecordOfShape(r.m_collisionObject, nullptr, child);
    if (rec == nullptr || !filter_.Accepts(*rec))
      return m_closestHitFraction;
    if (r.m_hitFraction > m_closestHitFraction)
      return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best = RayHitRecord{rec, r.m_hitFraction, normal};
    bestLeaf_ = current_;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }

  /// Tests one leaf's shape, as the world's ray test would, unless its first step shows that
  /// it cannot beat the best hit so far.
  void Test(const TreeLeaf& leaf, const btTransform& from, const btTransform& to) {
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf.leaf->data);
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!needsCollision(proxy))
      return;
    const btScalar fraction = best ? best->fraction : btScalar(1.0);
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isConvex()) {
      btScalar earliest = 0;
      if (!FirstStep(point_, *static_cast<const btConvexShape*>(shape), from, to,
                     object->getWorldTransform(), earliest)) {
        return;
      }
      // A little room, so that rounding can never drop a shape that could still win.
      if (earliest > fraction * btScalar(1.001))
        return;
    }
    // Bullet keeps the first of equally near hits in its own walk order; this walk runs in
    // another order, so a leaf Bullet would have reached first may take an equal fraction.
    m_closestHitFraction =
        best && WalkedBefore(leaf, bestLeaf_) ? std::nextafter(fraction, btScalar(2.0)) : fraction;
    current_ = leaf;
    btCollisionWorld::rayTestSingle(from, to, object, shape, object->getWorldTransform(), *this);
    m_closestHitFraction = best ? best->fraction : btScalar(1.0);
  }

  std::optional<RayHitRecord> best;

 private:
  const RayFilter& filter_;
  btSphereShape point_;  // what Bullet casts along a ray
  TreeLeaf current_;
  TreeLeaf bestLeaf_;
};

/// Collects what one trigger's shape really overlaps (not just its bounding box) among the
/// colliders a trigger contact can count with.
class TriggerOverlaps : public btCollisionWorld::ContactResultCallback {
 public:
  explicit TriggerOverlaps(const ColliderRecord& self) : self_(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self_.object.get())
      return false;
    if (object->getUserIndex() == kBodyObject) {
      const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
      return b != self_.body && !b->solids.empty();
    }
    if (object->getUserIndex() == kColliderObject) {
      const auto* o = static_cast<const ColliderRecord*>(object->getUserPointer());
      if (self_.body == nullptr && o->body == nullptr)
        return false;  // two static colliders
      return o->body != self_.body;
    }
    return false;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/,
                           int index0, const btCollisionObjectWrapper* w1, int /*part1*/,
                           int index1) override {
    if (cp.getDistance() > 0.0f)
      return 0;  // close, but not touching
    ColliderRecord* r0 = RecordOfShape(w0->getCollisionObject(), w0->getCollisionShape(), index0);
    ColliderRecord* r1 = RecordOfShape(w1->getCollisionObject(), w1->getCollisionShape(), index1);
    ColliderRecord* other = r0 == &self_ ? r1 : (r1 == &self_ ? r0 : nullptr);
    if (other == nullptr || other == &self_)
      return 0;
    if (other->body != nullptr && other->body == self_.body)
      return 0;
    if (std::find(found.begin(), found.end(), other) == found.end())
      found.push_back(other);
    return 0;
  }

  std::vector<ColliderRecord*> found;

 private:
  const ColliderRecord& self_;
};

}  // namespace

/// A trigger contact between two colliders, keyed by their addresses (smaller first). Records
/// of a collider are dropped the moment it leaves the world, so keys never outlive their
/// colliders.
using ContactKey = std::pair<std::uintptr_t, std::uintptr_t>;

struct Contact {
  Ref<Collider> a;
  Ref<Collider> b;
  bool entered = false;  // enter was delivered, so an exit is owed
};

struct PendingExit {
  Ref<Collider> receiver;  // the side still in the world
  Ref<Collider> gone;      // the collider that left
};

enum class TriggerCall { kEnter, kStay, kExit };

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  Engine& engine;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;  // in the order they were enabled
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  bool structureDirty = false;
  std::uint64_t nextOrder = 0;

  // Moved transforms: the colliders following each transform, the engine's list of moved ones
  // as taken, and the colliders waiting to be synced because of them.
  std::unordered_map<const Transform*, std::vector<ColliderRecord*>> byTransform;
  std::vector<Transform*> moved;
  std::vector<const Transform*> walk;
  std::vector<ColliderRecord*> toSync;

  // Kept lists, rebuilt after colliders or bodies come, go or change place.
  bool listsDirty = true;
  std::vector<ColliderRecord*> triggers;        // own Bullet objects, in enable order
  std::vector<ColliderRecord*> bodyStandalone;  // own Bullet objects that move with a body

  // Scratch for queries.
  std::vector<const btDbvtNode*> rayStack;
  std::vector<std::pair<TreeLeaf, btCollisionObject*>> candidates;

  std::map<ContactKey, Contact> contacts;
  std::vector<PendingExit> pendingExits;
  int deliveryDepth = 0;
  bool flushing = false;

  explicit Impl(Engine& e) : engine(e) { world.setForceUpdateAllAabbs(false); }

  ~Impl() {
    for (auto& r : colliders) {
      if (r->object)
        world.removeCollisionObject(r->object.get());
    }
    for (auto& b : bodies) {
      if (b->inWorld)
        world.removeRigidBody(b->body.get());
    }
  }

  static ColliderRecord* RecordOf(const Collider& c) {
    return static_cast<ColliderRecord*>(c.body_);
  }
  static BodyRecord* RecordOf(const RigidBody& rb) { return static_cast<BodyRecord*>(rb.record_); }

  // --- Placement -------------------------------------------------------------------------------

  /// The body in the world on the object or its nearest parent that has one (the first in
  /// component order where an object has several).
  BodyRecord* FindBody(const Transform& from) const {
    for (const Transform* t = &from; t != nullptr; t = t->parent()) {
      const GameObject& o = t->gameObject();
      BodyRecord* found = nullptr;
      int count = 0;
      for (const auto& b : bodies) {
        if (&b->rb->gameObject() == &o) {
          found = b.get();
          ++count;
        }
      }
      if (count == 1)
        return found;
      if (count > 1) {
        for (const auto& c : o.components()) {
          for (const auto& b : bodies) {
            if (b->rb == c.get())
              return b.get();
          }
        }
      }
    }
    return nullptr;
  }

  static std::unique_ptr<btCollisionShape> MakeShape(ColliderRecord& r, const glm::vec3& scale) {
    std::unique_ptr<btCollisionShape> shape;
    if (const auto* box = dynamic_cast<const BoxCollider*>(r.collider)) {
      const glm::vec3 half = glm::max(box->size() * scale * 0.5f, glm::vec3(kMinExtent));
      auto b = std::make_unique<btBoxShape>(ToBt(half));
      b->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      shape = std::move(b);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(r.collider)) {
      const float radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
      shape = std::make_unique<btSphereShape>(std::max(radius, kMinExtent));
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(r.collider)) {
      const float radius = std::max(capsule->radius() * std::max(scale.x, scale.z), kMinExtent);
      const float height = capsule->height() * scale.y;
      shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
    } else {
      // A collider kind this world does not know: a small sphere keeps it visible to queries.
      shape = std::make_unique<btSphereShape>(kMinExtent);
    }
    shape->setUserPointer(&r);
    return shape;
  }

  void AddStandalone(ColliderRecord& r) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.shape.get());
    object->setUserPointer(&r);
    object->setUserIndex(kColliderObject);
    const bool trigger = r.collider->isTrigger();
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object->setFriction(0.0f);
    object->setRestitution(0.0f);
    object->setWorldTransform(ToBt(r.pose));
    // Moved only by us (with an explicit bounds update), so the world may skip it each step.
    object->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(object.get(), trigger ? kQueryOnlyGroup : kStaticGroup,
                             trigger ? 0 : kDynamicGroup);
    r.object = std::move(object);
    r.placedAsTrigger = trigger;
  }

  void RemoveStandalone(ColliderRecord& r) {
    if (!r.object)
      return;
    world.removeCollisionObject(r.object.get());
    r.object.reset();
  }

  /// Takes the collider out of its body's compound; the caller rebuilds the body.
  void LeaveCompound(ColliderRecord& r) {
    if (!r.inCompound)
      return;
    auto& solids = r.body->solids;
    solids.erase(std::remove(solids.begin(), solids.end(), &r), solids.end());
    r.body->shapeDirty = true;
    r.inCompound = false;
  }

  void ApplyBodySettings(BodyRecord& b, const glm::vec3& gravity) {
    RigidBody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.inWorld)
      world.removeRigidBody(&body);

    btCollisionShape* shape = b.solids.empty() ? static_cast<btCollisionShape*>(b.placeholder.get())
                                               : static_cast<btCollisionShape*>(b.compound.get());
    body.setCollisionShape(shape);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rb.isKinematic()) {
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      // Mass 0 marks a body static; a kinematic body must stay in the moving set.
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.setLinearVelocity(btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      shape->calculateLocalInertia(rb.mass(), inertia);
      body.setMassProps(rb.mass(), inertia);
    }
    body.setCollisionFlags(flags);
    body.setAngularFactor(rb.freezeRotation() || rb.isKinematic() ? 0.0f : 1.0f);
    if (rb.freezeRotation())
      body.setAngularVelocity(btVector3(0, 0, 0));
    body.setLinearFactor(btVector3(1, rb.freezePositionY() ? 0 : 1, 1));
    body.setDamping(std::min(rb.drag(), 1.0f), 0.05f);
    body.setFriction(0.0f);
    body.setRestitution(0.0f);
    if (rb.useGravity() && !rb.isKinematic()) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(ToBt(gravity));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();

    int group = kQueryOnlyGroup;
    int mask = 0;
    if (!b.solids.empty()) {
      group = rb.isKinematic() ? kKinematicGroup : kDynamicGroup;
      mask = rb.isKinematic() ? kDynamicGroup : (kStaticGroup | kDynamicGroup | kKinematicGroup);
    }
    world.addRigidBody(&body, group, mask);
    // A sleeping body ignores the velocity it is given: these never sleep.
    body.forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
  }

  void RebuildCompound(BodyRecord& b, const glm::vec3& gravity) {
    const Pose bodyPose = ObjectPose(b.rb->transform());
    const glm::quat inverse = glm::inverse(bodyPose.rotation);
    auto compound = std::make_unique<btCompoundShape>();
    for (ColliderRecord* r : b.solids) {
      const Pose relative{inverse * (r->pose.position - bodyPose.position),
                          inverse * r->pose.rotation};
      compound->addChildShape(ToBt(relative), r->shape.get());
    }
    auto old = std::move(b.compound);
    b.compound = std::move(compound);
    ApplyBodySettings(b, gravity);  // swaps the body onto the new shape; the old one goes after
    b.shapeDirty = false;
  }

  /// Puts colliders and bodies enabled or changed since the last call where they belong.
  void Refresh(const glm::vec3& gravity) {
    if (!structureDirty)
      return;
    structureDirty = false;
    listsDirty = true;
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // compounds may still point at them
    for (auto& rp : colliders) {
      ColliderRecord& r = *rp;
      BodyRecord* want = FindBody(r.collider->transform());
      const bool wantCompound = want != nullptr && !r.collider->isTrigger();
      const bool placed = r.object != nullptr || r.inCompound;
      const bool triggerChanged = r.object && r.placedAsTrigger != r.collider->isTrigger();
      if (placed && !r.shapeDirty && !triggerChanged && want == r.body &&
          wantCompound == r.inCompound) {
        continue;
      }
      RemoveStandalone(r);
      LeaveCompound(r);
      r.pose = ColliderPose(*r.collider);
      r.scale = glm::abs(r.collider->transform().lossyScale());
      if (r.shapeDirty || !r.shape) {
        if (r.shape)
          retired.push_back(std::move(r.shape));
        r.shape = MakeShape(r, r.scale);
        r.shapeDirty = false;
      }
      r.body = want;
      if (wantCompound) {
        want->solids.push_back(&r);
        want->shapeDirty = true;
        r.inCompound = true;
      } else {
        AddStandalone(r);
      }
    }
    for (auto& b : bodies) {
      if (b->shapeDirty)
        RebuildCompound(*b, gravity);
    }
  }

  // --- Transforms ------------------------------------------------------------------------------

  void SyncStandalone(ColliderRecord& r) {
    const Pose pose = ColliderPose(*r.collider);
    const glm::vec3 scale = glm::abs(r.collider->transform().lossyScale());
    if (scale != r.scale) {
      // A new size: a fresh object, so no cached contact keeps pointing at the old shape.
      r.scale = scale;
      r.pose = pose;
      RemoveStandalone(r);
      r.shape = MakeShape(r, scale);
      AddStandalone(r);
      return;
    }
    if (pose == r.pose)
      return;
    r.pose = pose;
    r.object->setWorldTransform(ToBt(pose));
    world.updateSingleAabb(r.object.get());
  }

  void SyncBody(BodyRecord& b) {
    const Pose pose = ObjectPose(b.rb->transform());
    if (pose == b.written)
      return;
    b.written = pose;
    btRigidBody& body = *b.body;
    body.setWorldTransform(ToBt(pose));
    // A kinematic body keeps its last placement as the interpolation start, from which Bullet
    // derives its velocity; a dynamic body set by code jumps there.
    if (!b.rb->isKinematic())
      body.setInterpolationWorldTransform(body.getWorldTransform());
    world.updateSingleAabb(&body);
  }

  /// Queues the colliders under the transforms moved since the last call.
  void CollectMoved() {
    engine.TakeMovedTransforms(moved);
    for (Transform* t : moved) {
      if (t == nullptr)
        continue;
      walk.assign(1, t);
      while (!walk.empty()) {
        const Transform* x = walk.back();
        walk.pop_back();
        if (auto it = byTransform.find(x); it != byTransform.end()) {
          for (ColliderRecord* r : it->second) {
            if (!r->syncPending) {
              r->syncPending = true;
              toSync.push_back(r);
            }
          }
        }
        walk.insert(walk.end(), x->children().begin(), x->children().end());
      }
    }
  }

  /// Pushes moved colliders into the world in enable order, as a pass over every collider
  /// would: Bullet's trees come out the same. With `bodiesOnly`, colliders that move with no
  /// body wait for the next full sync.
  void SyncMoved(bool bodiesOnly) {
    CollectMoved();
    if (toSync.empty())
      return;
    std::sort(toSync.begin(), toSync.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->order < b->order; });
    size_t kept = 0;
    for (ColliderRecord* r : toSync) {
      if (bodiesOnly && r->body == nullptr) {
        toSync[kept++] = r;
        continue;
      }
      r->syncPending = false;
      if (r->object)
        SyncStandalone(*r);
    }
    toSync.resize(kept);
  }

  void SyncAll() {
    SyncMoved(false);
    for (auto& b : bodies)
      SyncBody(*b);
  }

  // --- Queries -------------------------------------------------------------------------------

  /// What the trigger's shape really overlaps, in the order `btCollisionWorld::contactTest`
  /// finds it. A trigger that moves with a body can touch anything, so it asks the world; a
  /// resting one can only touch what moves with a body, so only those few are tried, in the
  /// order the world's own query would reach them, each with the same shape test.
  void FindOverlaps(ColliderRecord& trigger, TriggerOverlaps& overlaps) {
    btCollisionObject* self = trigger.object.get();
    if (trigger.body != nullptr) {
      world.contactTest(self, overlaps);
      return;
    }
    btVector3 aabbMin;
    btVector3 aabbMax;
    self->getCollisionShape()->getAabb(self->getWorldTransform(), aabbMin, aabbMax);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    const btDbvtNode* movingRoot = broadphase.m_sets[0].m_root;
    candidates.clear();
    const auto consider = [&](btCollisionObject* object) {
      auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
      if (proxy == nullptr || !Intersect(proxy->leaf->volume, bounds) ||
          !overlaps.needsCollision(proxy)) {
        return;
      }
      const TreeLeaf leaf{RootOf(proxy->leaf) == movingRoot ? 0 : 1, proxy->leaf};
      candidates.emplace_back(leaf, object);
    };
    for (auto& b : bodies) {
      if (b->inWorld)
        consider(b->body.get());
    }
    for (ColliderRecord* r : bodyStandalone) {
      if (r->object)
        consider(r->object.get());
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& x, const auto& y) { return WalkedBefore(x.first, y.first); });
    for (const auto& [leaf, object] : candidates)
      world.contactPairTest(self, object, overlaps);
  }

  /// The nearest accepted hit on the segment `from`..`to`; see `NearestRayHit`.
  std::optional<RayHitRecord> NearestHit(const btVector3& from, const btVector3& to,
                                         const RayFilter& filter) {
    // The ray as btCollisionWorld::rayTest sets it up for the broadphase.
    btTransform fromT;
    fromT.setIdentity();
    fromT.setOrigin(from);
    btTransform toT;
    toT.setIdentity();
    toT.setOrigin(to);
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    inverse[0] = dir[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[0];
    inverse[1] = dir[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[1];
    inverse[2] = dir[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[2];
    unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
    const btScalar lambdaMax = dir.dot(to - from);
    const btScalar rayLength = (to - from).length();
    const btVector3 noPadding(0, 0, 0);
    // The same box test as Bullet's, so no node is entered that Bullet's walk would pass by.
    const auto enters = [&](const btDbvtNode* node, btScalar& entry) {
      const btVector3 bounds[2] = {node->volume.Mins() - noPadding,
                                   node->volume.Maxs() - noPadding};
      entry = 1.f;
      return btRayAabb2(from, inverse, signs, bounds, entry, 0.f, lambdaMax);
    };

    NearestRayHit nearest(filter);
    for (int tree = 0; tree < 2; ++tree) {
      const btDbvtNode* root = broadphase.m_sets[tree].m_root;
      btScalar entry = 0;
      if (root == nullptr || !enters(root, entry))
        continue;
      rayStack.assign(1, root);
      while (!rayStack.empty()) {
        const btDbvtNode* node = rayStack.back();
        rayStack.pop_back();
        if (nearest.best && EarliestWithin(node, from) > nearest.best->fraction * rayLength)
          continue;
        if (node->isleaf()) {
          nearest.Test({tree, node}, fromT, toT);
          continue;
        }
        // The nearer child goes on top, so near hits come first and rule out far shapes early.
        btScalar at0 = 0;
        btScalar at1 = 0;
        const bool in0 = enters(node->childs[0], at0);
        const bool in1 = enters(node->childs[1], at1);
        if (in0 && in1) {
          const bool firstNearer = at0 <= at1;
          rayStack.push_back(node->childs[firstNearer ? 1 : 0]);
          rayStack.push_back(node->childs[firstNearer ? 0 : 1]);
        } else if (in0) {
          rayStack.push_back(node->childs[0]);
        } else if (in1) {
          rayStack.push_back(node->childs[1]);
        }
      }
    }
    return nearest.best;
  }

  void RebuildLists() {
    if (!listsDirty)
      return;
    listsDirty = false;
    triggers.clear();
    bodyStandalone.clear();
    for (auto& r : colliders) {
      if (!r->object)
        continue;
      if (r->collider->isTrigger())
        triggers.push_back(r.get());
      if (r->body != nullptr)
        bodyStandalone.push_back(r.get());
    }
  }

  void WriteBack() {
    for (auto& b : bodies) {
      if (b->rb->isKinematic())
        continue;
      const btTransform& t = b->body->getWorldTransform();
      Transform& transform = b->rb->transform();
      transform.SetPosition(ToGlm(t.getOrigin()));
      if (!b->rb->freezeRotation())
        transform.SetRotation(ToGlm(t.getRotation()));
      b->written = ObjectPose(transform);
    }
  }
};

// ---------------------------------------------------------------------------------------------
// The system

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(engine)) {
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // The scenes go first, so nothing should be left; cut any stragglers loose all the same.
  for (auto& r : impl_->colliders) {
    r->collider->world_ = nullptr;
    r->collider->body_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    b->rb->world_ = nullptr;
    b->rb->record_ = nullptr;
  }
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  if (!Finite(gravity))
    return;
  gravity_ = gravity;
  impl_->world.setGravity(ToBt(gravity));
  for (auto& b : impl_->bodies) {
    if (b->rb->useGravity() && !b->rb->isKinematic())
      b->body->setGravity(ToBt(gravity));
  }
}

std::vector<Collider*> PhysicsWorld::colliders() const {
  std::vector<Collider*> out;
  out.reserve(impl_->colliders.size());
  for (const auto& r : impl_->colliders)
    out.push_back(r->collider);
  return out;
}

void PhysicsWorld::SyncTransforms() {
  impl_->Refresh(gravity_);
  impl_->SyncAll();
}

void PhysicsWorld::FixedStep() {
  // 1. Bring the world up to date with the scene.
  SyncTransforms();
  // 2. One step, no substeps: the engine already runs us once per fixed step.
  impl_->world.stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
  // 3. Dynamic bodies move their objects; their own trigger volumes follow.
  impl_->WriteBack();
  impl_->world.updateAabbs();
  impl_->SyncMoved(true);
  // 4. Trigger calls.
  UpdateTriggers();
}

// ---------------------------------------------------------------------------------------------
// Colliders and bodies

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.world_ != nullptr)
    return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->order = impl_->nextOrder++;
  collider.world_ = this;
  collider.body_ = record.get();
  impl_->byTransform[&collider.transform()].push_back(record.get());
  impl_->colliders.push_back(std::move(record));
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool reportExits) {
  ColliderRecord* r = Impl::RecordOf(collider);
  if (collider.world_ != this || r == nullptr)
    return;

  // End its contacts; the other sides hear of it below.
  for (auto it = impl_->contacts.begin(); it != impl_->contacts.end();) {
    Contact& c = it->second;
    const bool isA = c.a == &collider;
    if (!isA && !(c.b == &collider)) {
      ++it;
      continue;
    }
    if (reportExits && c.entered)
      impl_->pendingExits.push_back({isA ? c.b : c.a, collider});
    it = impl_->contacts.erase(it);
  }

  impl_->RemoveStandalone(*r);
  if (r->inCompound) {
    BodyRecord* body = r->body;
    impl_->LeaveCompound(*r);
    impl_->RebuildCompound(*body, gravity_);
  }
  if (auto it = impl_->byTransform.find(&collider.transform()); it != impl_->byTransform.end()) {
    std::erase(it->second, r);
    if (it->second.empty())
      impl_->byTransform.erase(it);
  }
  if (r->syncPending)
    std::erase(impl_->toSync, r);
  impl_->listsDirty = true;
  auto& list = impl_->colliders;
  auto found = std::find_if(list.begin(), list.end(), [r](const auto& p) { return p.get() == r; });
  auto owned = std::move(*found);
  list.erase(found);
  collider.world_ = nullptr;
  collider.body_ = nullptr;
  owned.reset();

  if (reportExits && impl_->deliveryDepth == 0)
    FlushPendingExits();
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (ColliderRecord* r = Impl::RecordOf(collider)) {
    r->shapeDirty = true;
    impl_->structureDirty = true;
  }
}

void PhysicsWorld::AddBody(RigidBody& rb) {
  if (rb.world_ != nullptr)
    return;
  auto b = std::make_unique<BodyRecord>();
  b->rb = &rb;
  b->placeholder = std::make_unique<btSphereShape>(0.05f);
  btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic() ? 0.0f : rb.mass(), nullptr,
                                                b->placeholder.get());
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b.get());
  b->body->setUserIndex(kBodyObject);
  b->written = ObjectPose(rb.transform());
  b->body->setWorldTransform(ToBt(b->written));
  b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
  impl_->ApplyBodySettings(*b, gravity_);
  if (!rb.isKinematic())
    b->body->setLinearVelocity(ToBt(rb.velocity_));
  rb.world_ = this;
  rb.record_ = b.get();
  impl_->bodies.push_back(std::move(b));
  // Its colliders (here and on children) move over to it on the next refresh.
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
  BodyRecord* b = Impl::RecordOf(rb);
  if (rb.world_ != this || b == nullptr)
    return;
  if (!rb.isKinematic())
    rb.velocity_ = ToGlm(b->body->getLinearVelocity());
  for (auto& r : impl_->colliders) {
    if (r->body != b)
      continue;
    r->body = nullptr;
    r->inCompound = false;  // the compound goes with the body; the shape stays with the collider
  }
  if (b->inWorld)
    impl_->world.removeRigidBody(b->body.get());
  impl_->listsDirty = true;
  auto& list = impl_->bodies;
  auto found = std::find_if(list.begin(), list.end(), [b](const auto& p) { return p.get() == b; });
  list.erase(found);
  rb.world_ = nullptr;
  rb.record_ = nullptr;
  impl_->structureDirty = true;
}

void PhysicsWorld::BodyChanged(RigidBody& rb) {
  if (BodyRecord* b = Impl::RecordOf(rb)) {
    impl_->ApplyBodySettings(*b, gravity_);
    if (!rb.isKinematic()) {
      // Turning dynamic again resumes from the last velocity given by code.
      if (b->body->getLinearVelocity().isZero())
        b->body->setLinearVelocity(ToBt(rb.velocity_));
    }
  }
}

RigidBody* PhysicsWorld::AttachedBody(const Transform& from) const {
  const BodyRecord* b = impl_->FindBody(from);
  return b != nullptr ? b->rb : nullptr;
}

glm::vec3 PhysicsWorld::BodyVelocity(const RigidBody& rb) const {
  const BodyRecord* b = Impl::RecordOf(rb);
  return b != nullptr ? ToGlm(b->body->getLinearVelocity()) : rb.velocity_;
}

void PhysicsWorld::SetBodyVelocity(RigidBody& rb, const glm::vec3& velocity) {
  BodyRecord* b = Impl::RecordOf(rb);
  if (b == nullptr || rb.isKinematic())
    return;
  b->body->setLinearVelocity(ToBt(velocity));
  b->body->activate(true);
}

// ---------------------------------------------------------------------------------------------
// Ray casts

namespace {

struct PreparedRay {
  btVector3 from;
  btVector3 to;
  glm::vec3 origin;
  glm::vec3 unit;
  float length;
};

std::optional<PreparedRay> PrepareRay(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f) {
    return std::nullopt;
  }
  const float norm = glm::length(direction);
  if (!(norm > 0.0f) || !std::isfinite(norm))
    return std::nullopt;
  const glm::vec3 unit = direction / norm;
  const float length = std::min(maxDistance, kMaxRayLength);
  return PreparedRay{ToBt(origin), ToBt(origin + unit * length), origin, unit, length};
}

RaycastHit MakeHit(const PreparedRay& ray, const RayHitRecord& h) {
  RaycastHit hit;
  hit.collider = h.record->collider;
  hit.gameObject = &hit.collider->gameObject();
  hit.transform = &hit.collider->transform();
  hit.rigidbody = h.record->body != nullptr ? h.record->body->rb : nullptr;
  hit.distance = h.fraction * ray.length;
  hit.point = ray.origin + ray.unit * hit.distance;
  const float n = h.normal.length();
  hit.normal = n > 0.0f ? ToGlm(h.normal / n) : -ray.unit;
  return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers triggers) {
  const auto ray = PrepareRay(origin, direction, maxDistance);
  if (!ray)
    return std::nullopt;
  impl_->Refresh(gravity_);
  if (autoSyncTransforms_)
    impl_->SyncAll();
  const RayFilter filter{layerMask, triggers == QueryTriggers::kCollide};
  const auto nearest = impl_->NearestHit(ray->from, ray->to, filter);
  if (!nearest)
    return std::nullopt;
  return MakeHit(*ray, *nearest);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  const auto ray = PrepareRay(origin, direction, maxDistance);
  if (!ray)
    return out;
  impl_->Refresh(gravity_);
  if (autoSyncTransforms_)
    impl_->SyncAll();
  const RayFilter filter{layerMask, triggers == QueryTriggers::kCollide};
  AllRayHits collector(filter);
  impl_->world.rayTest(ray->from, ray->to, collector);
  std::stable_sort(
      collector.hits.begin(), collector.hits.end(),
      [](const RayHitRecord& x, const RayHitRecord& y) { return x.fraction < y.fraction; });
  out.reserve(collector.hits.size());
  for (const RayHitRecord& h : collector.hits)
    out.push_back(MakeHit(*ray, h));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Trigger calls

namespace {

/// Calls every live, enabled component of the collider's object, and of its rigid body's object
/// when that is another one. Components may destroy, disable or create things as they go, so the
/// list is copied and everything is checked again before each call.
template <class AfterEach>
void CallReceivers(TriggerCall call, Collider& side, Collider& other, AfterEach&& afterEach) {
  const Ref<Collider> sideRef(side);
  const Ref<Collider> otherRef(other);
  GameObject* objects[2] = {&side.gameObject(), nullptr};
  if (RigidBody* rb = side.attachedRigidbody(); rb != nullptr && &rb->gameObject() != objects[0]) {
    objects[1] = &rb->gameObject();
  }
  for (GameObject* object : objects) {
    if (object == nullptr)
      continue;
    const Ref<GameObject> objectRef(object);
    std::vector<Ref<Component>> receivers;
    receivers.reserve(object->components().size());
    for (const auto& c : object->components())
      receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
      if (!sideRef || !otherRef || !objectRef)
        return;
      if (objectRef->destroyQueued() || !objectRef->activeInHierarchy())
        break;
      Component* c = ref.get();
      if (c == nullptr || !c->isActiveAndEnabled())
        continue;
      switch (call) {
        case TriggerCall::kEnter:
          ComponentCalls::TriggerEnter(*c, *otherRef);
          break;
        case TriggerCall::kStay:
          ComponentCalls::TriggerStay(*c, *otherRef);
          break;
        case TriggerCall::kExit:
          ComponentCalls::TriggerExit(*c, *otherRef);
          break;
      }
      afterEach();
    }
  }
}

}  // namespace

void PhysicsWorld::UpdateTriggers() {
  Impl& im = *impl_;

  // 1. What touches now, in a stable order: triggers in the order they were enabled.
  std::vector<ContactKey> touching;
  std::set<ContactKey> touchingSet;
  std::map<ContactKey, std::pair<Collider*, Collider*>> touchingPairs;
  im.RebuildLists();
  for (ColliderRecord* r : im.triggers) {
    if (!r->object || !r->collider->isTrigger())
      continue;
    TriggerOverlaps overlaps(*r);
    im.FindOverlaps(*r, overlaps);
    for (ColliderRecord* other : overlaps.found) {
      Collider* a = r->collider;
      Collider* b = other->collider;
      if (Address(b) < Address(a))
        std::swap(a, b);
      const ContactKey key{Address(a), Address(b)};
      if (!touchingSet.insert(key).second)
        continue;  // two triggers find each other twice
      touching.push_back(key);
      touchingPairs[key] = {a, b};
    }
  }

  // 2. What ended, and the new set of contacts (known ones keep their state).
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ended;
  std::map<ContactKey, Contact> next;
  for (auto& [key, contact] : im.contacts) {
    if (touchingSet.count(key) == 0) {
      if (contact.entered)
        ended.emplace_back(contact.a, contact.b);
    }
  }
  for (const ContactKey& key : touching) {
    auto known = im.contacts.find(key);
    if (known != im.contacts.end()) {
      next.emplace(key, known->second);
    } else {
      const auto& [a, b] = touchingPairs[key];
      next.emplace(key, Contact{Ref<Collider>(a), Ref<Collider>(b), false});
    }
  }
  im.contacts = std::move(next);

  // 3. Deliver: exits, then enter (new contacts) and stay. A callback may end contacts or add
  // exits; each call looks the contact up again, and owed exits go out after each call.
  ++im.deliveryDepth;
  auto afterEach = [this] { FlushPendingExits(); };
  for (auto& [a, b] : ended) {
    // A side that has left the world since is not called.
    if (a && b && a->world_ == this)
      CallReceivers(TriggerCall::kExit, *a, *b, afterEach);
    if (a && b && b->world_ == this)
      CallReceivers(TriggerCall::kExit, *b, *a, afterEach);
  }
  const auto live = [&im](const ContactKey& key) -> Contact* {
    auto it = im.contacts.find(key);
    return it != im.contacts.end() && it->second.a && it->second.b ? &it->second : nullptr;
  };
  for (const ContactKey& key : touching) {
    Contact* c = live(key);
    if (c == nullptr)
      continue;
    if (!c->entered) {
      c->entered = true;
      const Ref<Collider> a = c->a;
      const Ref<Collider> b = c->b;
      CallReceivers(TriggerCall::kEnter, *a, *b, afterEach);
      if (live(key) == nullptr)
        continue;
      CallReceivers(TriggerCall::kEnter, *b, *a, afterEach);
    }
    for (int side = 0; side < 2; ++side) {
      c = live(key);
      if (c == nullptr)
        break;
      const Ref<Collider> self = side == 0 ? c->a : c->b;
      const Ref<Collider> other = side == 0 ? c->b : c->a;
      CallReceivers(TriggerCall::kStay, *self, *other, afterEach);
    }
  }
  --im.deliveryDepth;
  FlushPendingExits();
}

void PhysicsWorld::FlushPendingExits() {
  Impl& im = *impl_;
  if (im.flushing)
    return;  // the loop below picks up exits added by the calls it makes
  im.flushing = true;
  for (size_t i = 0; i < im.pendingExits.size(); ++i) {
    const PendingExit exit = im.pendingExits[i];
    if (exit.receiver && exit.gone && exit.receiver->world_ == this) {
      CallReceivers(TriggerCall::kExit, *exit.receiver, *exit.gone, [] {});
    }
  }
  im.pendingExits.clear();
  im.flushing = false;
}

}  // namespace eng
