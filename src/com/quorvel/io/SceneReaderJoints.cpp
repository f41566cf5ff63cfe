// The scene's joints: each joint record of the scene file becomes the
// definition of its kind (see SceneReader.h and B2JointDefs.h).
#include "com/quorvel/io/SceneReader.h"

#include "com/quorvel/physics/B2JointDefs.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

using namespace io::vrk;

namespace {

// Fills in what the three kinds of joint share. Both anchors are cleared, as none is taken from
// the record.
void common(physics::B2AnchoredJointDef& def, const VrkJoint& record) {
  def.ID = record.getId();
  def.actor1 = record.getActor1();
  def.actor2 = record.getActor2();
  def.collideConnected = record.getCollide();
  def.localAnchorA.reset();
  def.localAnchorB.reset();
}

}  // namespace

// A record that readJoint turns down is skipped, so the table can be shorter than the list; of two
// joints with one ID the later stays.
std::shared_ptr<models::Scene::JointTable> SceneReader::readJoints(::vrk::io::VrkDynamicList& list) {
  auto out = std::make_shared<models::Scene::JointTable>();
  for (int32_t i = 0, n = list.length(); i < n; ++i)
    if (auto def = readJoint(list.readObject())) (*out)[def->ID] = def;
  return out;
}

std::shared_ptr<physics::B2JointDef> SceneReader::readJoint(const runtime::Dynamic& record) {
  const auto object = record.isObject() ? record.asObject() : nullptr;
  // The kinds are tried one after another. A value that is not an object gives a null pointer, on
  // which each cast fails, so it falls through to the trace at the end.
  if (auto stick = std::dynamic_pointer_cast<VrkStickJoint>(object)) {
    auto def = std::make_shared<physics::B2DistanceJointDef>();
    common(*def, *stick);
    def->dampingRatio = stick->getDamping();
    def->frequencyHz = stick->getFrequency();
    return def;
  }
  if (auto hinge = std::dynamic_pointer_cast<VrkHingeJoint>(object)) {
    auto def = std::make_shared<physics::B2RevoluteJointDef>();
    common(*def, *hinge);
    // Limits, torque and speed are copied even when their switch is off, and no unit is converted
    // here.
    def->enableLimit = hinge->getLimit();
    def->enableMotor = hinge->getMotor();
    def->lowerAngle = hinge->getLower();
    def->upperAngle = hinge->getUpper();
    def->maxMotorTorque = hinge->getTorque();
    def->motorSpeed = hinge->getSpeed();
    return def;
  }
  if (auto slider = std::dynamic_pointer_cast<VrkSlidingJoint>(object)) {
    auto def = std::make_shared<physics::B2LineJointDef>();
    common(*def, *slider);
    def->enableLimit = slider->getLimit();
    def->enableMotor = slider->getMotor();
    def->lowerTranslation = slider->getLower();
    def->upperTranslation = slider->getUpper();
    def->maxMotorForce = slider->getForce();
    def->motorSpeed = slider->getSpeed();
    // The axis is copied as recorded, without being scaled to unit length.
    def->localAxisA.x = slider->getX();
    def->localAxisA.y = slider->getY();
    return def;
  }
  // Anything that is not a record at all is reported by its kind of value.
  const std::string kind = object ? object->getClass().name() : runtime::Dynamic::typeName(record.type());
  runtime::trace("Error: unsuppported joint type: " + kind);
  // Null instead of an error lets readJoints go on with the remaining records.
  return nullptr;
}

}  // namespace quorvel::io
