/*
 * Builds an actor type from one record in a single pass. Physics settings go into a fresh body
 * definition, partly into the Box2D structure and partly into the engine's fields beside it.
 * Attached behaviours come from `AttributeValues` as a map keyed by decimal id, to which the event
 * script is added before everything is handed to the new model.
 */
#include "com/quorvel/io/ActorTypeReader.h"

#include "com/quorvel/io/AttributeValues.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "runtime/ClassBuilder.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

std::shared_ptr<models::Resource> ActorTypeReader::read(const runtime::Dynamic& record) const {
  auto view = record.as<vrk::VrkActorType>();
  auto& r = *runtime::checked(view);
  auto bodyDef = std::make_shared<physics::B2BodyDef>();
  b2BodyDef& def = bodyDef->def;
  def.fixedRotation = r.getFixedRotation();
  const int32_t bodyType = r.getBodyType();
  // 0 is static and 1 is kinematic; any other number, including a negative one, becomes dynamic.
  def.type = bodyType == 0 ? b2_staticBody : bodyType == 1 ? b2_kinematicBody : b2_dynamicBody;
  def.linearDamping = physics::toB2Float(r.getLinearDamping());
  def.angularDamping = physics::toB2Float(r.getAngularDamping());
  // Box2D keeps friction and restitution on fixtures and mass in separate mass data, so these
  // values travel beside the body definition.
  bodyDef->friction = r.getFriction();
  bodyDef->bounciness = r.getRestitution();
  bodyDef->mass = r.getMass();
  bodyDef->aMass = r.getInertia();
  def.enabled = true;
  // With sleeping disallowed, a body at rest stays awake in the simulation.
  def.allowSleep = false;
  def.awake = true;
  bodyDef->ignoreGravity = r.getIgnoreGravity();
  def.bullet = r.getContinuous();

  // Bodies that do not move by themselves never feel gravity.
  const bool ignoreGravity = bodyDef->ignoreGravity || def.type != b2_dynamicBody;
  runtime::Dynamic behaviorValues = AttributeValues::readBehaviors(r.getSnippets());
  // A negative id means no event script. The entry uses the same decimal keys as the attached
  // behaviours, so an equal id replaces the attached one.
  if (const int32_t eventID = r.getEventSnippetID(); eventID >= 0)
    behaviorValues.asStringMap().items[std::to_string(eventID)] =
        runtime::Dynamic(std::make_shared<models::behaviors::BehaviorInstance>(eventID, runtime::Dynamic::stringMap()));
  return std::make_shared<models::actor::ActorType>(
      r.getId(), r.getAtlasID(), r.getName(), r.getGroupID(), r.getSprite(), std::move(behaviorValues),
      std::move(bodyDef), r.getPhysicsMode(), r.getAutoScale(), r.getPausable(), ignoreGravity);
}

HELIX_DEFINE_CLASS(ActorTypeReader, "com.quorvel.io.ActorTypeReader", AbstractReader) { c.constructor<>(); }

}  // namespace quorvel::io
