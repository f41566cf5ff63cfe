// The scene's joints: records read into joint definitions, and the
// definitions made into the physics library's joints.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "SceneFiles.h"
#include "com/quorvel/physics/B2JointDefs.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using namespace quorvel::io::vrk;
using namespace quorvel::physics;
using Writer = ::vrk::io::VrkWriter;

// Makes a joint record of the given kind between actors 1 and 2. The setters write into the
// record's storage, so allocateNew comes before them; what is particular to a kind is set by the
// caller afterwards.
template <class Joint>
std::shared_ptr<Joint> joint(Writer& out, int32_t id, bool collide = false) {
  auto j = std::make_shared<Joint>(&out);
  j->allocateNew();
  j->setId(id), j->setActor1(1), j->setActor2(2), j->setCollide(collide);
  return j;
}

class SceneJoints : public testing_support::SceneTest {
 protected:
  // Builds a scene file holding the given joint records and loads it. The callback gets the writer
  // of the scene file itself, so that its records belong to the same file as the list that will
  // name them.
  std::shared_ptr<quorvel::models::Scene> withJoints(
      const std::function<std::vector<runtime::Dynamic>(Writer&)>& records) {
    return loaded(testing_support::sceneFile([&](Writer& out, VrkScene& s) {
      // The records are made before the list, because createJoints needs their number.
      const auto made = records(out);
      auto& list = s.createJoints(int32_t(made.size()));
      for (const auto& r : made) list.writeObject(r);
    }));
  }
};

// Each kind is given its own identifier and values that differ from one another, so a value read
// into the wrong field or joint shows up.
TEST_F(SceneJoints, EachKindOfRecordGivesItsDefinition) {
  auto scene = withJoints([](Writer& out) {
    auto hinge = joint<VrkHingeJoint>(out, 1);
    hinge->setLimit(true), hinge->setLower(-0.5), hinge->setUpper(0.5), hinge->setMotor(true);
    hinge->setTorque(7), hinge->setSpeed(2);
    auto slider = joint<VrkSlidingJoint>(out, 2);
    slider->setX(0), slider->setY(1), slider->setLower(-3), slider->setUpper(4), slider->setForce(9);
    auto stick = joint<VrkStickJoint>(out, 3, true);
    stick->setDamping(0.25), stick->setFrequency(4);
    return std::vector<runtime::Dynamic>{runtime::Dynamic(hinge), runtime::Dynamic(slider), runtime::Dynamic(stick)};
  });
  ASSERT_EQ(scene->joints->size(), 3u);
  // The table holds joints of different kinds, so the cast is itself a check: it gives null if the
  // record became a definition of another kind.
  auto hinge = std::dynamic_pointer_cast<B2RevoluteJointDef>(scene->joints->at(1));
  ASSERT_TRUE(hinge);
  EXPECT_TRUE(hinge->enableLimit);
  EXPECT_DOUBLE_EQ(hinge->lowerAngle, -0.5);
  EXPECT_DOUBLE_EQ(hinge->upperAngle, 0.5);
  EXPECT_TRUE(hinge->enableMotor);
  EXPECT_DOUBLE_EQ(hinge->maxMotorTorque, 7);
  EXPECT_DOUBLE_EQ(hinge->motorSpeed, 2);
  EXPECT_EQ(hinge->actor1, 1);
  EXPECT_EQ(hinge->actor2, 2);
  // Nothing set the anchors, and they stay null rather than becoming a point at zero; reading the
  // field by name must give null too.
  EXPECT_FALSE(hinge->localAnchorA || hinge->localAnchorB);
  EXPECT_TRUE(hinge->getField("localAnchorA").isNull());

  auto slider = std::dynamic_pointer_cast<B2LineJointDef>(scene->joints->at(2));
  ASSERT_TRUE(slider);
  EXPECT_DOUBLE_EQ(slider->localAxisA.x, 0);
  EXPECT_DOUBLE_EQ(slider->localAxisA.y, 1);
  EXPECT_DOUBLE_EQ(slider->lowerTranslation, -3);
  EXPECT_DOUBLE_EQ(slider->upperTranslation, 4);
  EXPECT_DOUBLE_EQ(slider->maxMotorForce, 9);

  auto stick = std::dynamic_pointer_cast<B2DistanceJointDef>(scene->joints->at(3));
  ASSERT_TRUE(stick);
  EXPECT_TRUE(stick->collideConnected);
  EXPECT_DOUBLE_EQ(stick->length, 1.0);  // the library's default
  EXPECT_DOUBLE_EQ(stick->dampingRatio, 0.25);
  EXPECT_DOUBLE_EQ(stick->frequencyHz, 4);
}

// The table is keyed by identifier: a hinge and then a stick, both numbered 4, leave one entry,
// and the cast shows that it is the stick.
TEST_F(SceneJoints, ALaterJointOfTheSameIdentifierReplacesTheEarlier) {
  auto scene = withJoints([](Writer& out) {
    return std::vector<runtime::Dynamic>{runtime::Dynamic(joint<VrkHingeJoint>(out, 4)),
                                         runtime::Dynamic(joint<VrkStickJoint>(out, 4))};
  });
  ASSERT_EQ(scene->joints->size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<B2DistanceJointDef>(scene->joints->at(4)));
}

// The plain joint record has no definition to become and the point is no joint at all. The hinge
// stands between them to show that reading goes on after a record that is left out.
TEST_F(SceneJoints, ARecordOfAnotherKindIsTracedByItsClassAndLeftOut) {
  testing_support::TraceCapture traces;
  auto scene = withJoints([](Writer& out) {
    auto point = std::make_shared<VrkPoint>(&out);
    point->allocateNew();
    return std::vector<runtime::Dynamic>{runtime::Dynamic(joint<VrkJoint>(out, 1)),
                                         runtime::Dynamic(joint<VrkHingeJoint>(out, 2)), runtime::Dynamic(point)};
  });
  ASSERT_EQ(scene->joints->size(), 1u);
  EXPECT_TRUE(scene->joints->count(2));
  // The trace is matched letter for letter, its spelling included, so a change to the message has
  // to be made here as well.
  EXPECT_TRUE(traces.contains("Error: unsuppported joint type: com.quorvel.io.vrk.scene.physics.VrkJoint"));
  EXPECT_TRUE(traces.contains("Error: unsuppported joint type: com.quorvel.io.vrk.shape.VrkPoint"));
}

// Two dynamic boxes of mass 4 and a fixed one, in a world without gravity.
class LibraryJoints : public testing::Test {
 protected:
  // SetAsBox takes half sizes, so the box is 2 by 2, and with density 1 its mass is 4. A static
  // body has no mass whatever its density.
  b2Body* box(float x, float y, b2BodyType type = b2_dynamicBody) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(x, y);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(1, 1);
    body->CreateFixture(&shape, 1.0f);
    return body;
  }
  // The world must stay declared above the bodies: members are initialised in the order of
  // declaration, and box() already uses the world.
  b2World world{b2Vec2(0, 0)};
  b2Body* a = box(0, 0);
  b2Body* b = box(3, 0);
  // Stands where body a stands, so a joint definition worked out for a can be given this body
  // instead without its geometry changing.
  b2Body* ground = box(0, 0, b2_staticBody);
};

// The length of 3 is also the distance between the two bodies at the start, so the rigid joint has
// nothing to correct before the push.
TEST_F(LibraryJoints, AStickWithoutFrequencyIsRigidAndWithOneASpring) {
  B2DistanceJointDef stick;
  stick.length = 3;
  auto rigid = std::static_pointer_cast<b2DistanceJointDef>(stick.toLibrary(a, b));
  EXPECT_EQ(rigid->type, e_distanceJoint);
  EXPECT_FLOAT_EQ(rigid->minLength, 3);
  EXPECT_FLOAT_EQ(rigid->maxLength, 3);
  EXPECT_FLOAT_EQ(rigid->stiffness, 0);

  // The same definition is converted a second time; the rigid one made before is an object of its
  // own and is still used below.
  stick.frequencyHz = 2, stick.dampingRatio = 0.5;
  auto spring = std::static_pointer_cast<b2DistanceJointDef>(stick.toLibrary(a, b));
  float stiffness = 0, damping = 0;
  // The expected values come from the library's own formula, which depends on the masses. Two
  // bodies of 4 give a reduced mass of 2, and 2 Hz is about 12.57 radians a second, so the
  // stiffness is about 316 and the damping about 25.
  b2LinearStiffness(stiffness, damping, 2, 0.5, a, b);
  EXPECT_FLOAT_EQ(spring->stiffness, stiffness);
  EXPECT_FLOAT_EQ(spring->damping, damping);

  // A rigid stick holds its length when one end is pushed away.
  world.CreateJoint(rigid.get());
  // Sixty steps of 1/60 make one second, in which the free body would move 10 units away; with the
  // joint the distance has to stay at 3.
  b->SetLinearVelocity(b2Vec2(10, 0));
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60, 8, 3);
  EXPECT_NEAR(b2Distance(a->GetPosition(), b->GetPosition()), 3.0, 0.05);
}

// Checks the definition first and then its behaviour in a running world, since the fields alone do
// not show which movements the wheel joint leaves free.
TEST_F(LibraryJoints, ASliderKeepsTheBodyOnItsAxisAndLetsItTurn) {
  B2LineJointDef slider;
  slider.localAxisA = {3, 0};  // any length: the joint takes a direction
  slider.enableMotor = true;
  testing_support::TraceCapture traces;
  auto def = std::static_pointer_cast<b2WheelJointDef>(slider.toLibrary(a, b));
  EXPECT_EQ(def->type, e_wheelJoint);
  // The axis of length 3 has been scaled to length 1 with its direction kept.
  EXPECT_FLOAT_EQ(def->localAxisA.x, 1);
  // With no stiffness the wheel joint has no spring along its axis, so the body can slide freely.
  EXPECT_FLOAT_EQ(def->stiffness, 0);
  EXPECT_FALSE(def->enableMotor) << "the wheel joint's motor would turn the body";
  EXPECT_TRUE(slider.motor().enabled) << "the motor along the axis goes with the joint the engine makes";
  EXPECT_FALSE(traces.contains("motor"));
  // The slider runs from a fixed body.
  def->bodyA = ground;
  world.CreateJoint(def.get());
  // The body gets a push along the axis, one across it and a spin, so that one run of a second
  // tests all three movements.
  b->SetLinearVelocity(b2Vec2(2, 5));
  b->SetAngularVelocity(3);
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60, 8, 3);
  // Off the axis it is held, along it free, and it turns.
  EXPECT_NEAR(b->GetPosition().y, 0, 0.05);
  // Starting at 3 with a speed of 2, the body should be near 5 after one second; 4.5 leaves room
  // for loss. Likewise a spin of 3 radians a second is only asked to pass 1.
  EXPECT_GT(b->GetPosition().x, 4.5);
  EXPECT_GT(std::abs(b->GetAngle()), 1.0);
}

// Two ways of catching bad values: limits given in reverse are swapped and traced, and the joint
// is still made, while a missing axis or a value that is not finite is refused with an error.
TEST_F(LibraryJoints, ValuesTheLibraryWouldAssertOnAreCaught) {
  B2RevoluteJointDef hinge;
  hinge.ID = 6;
  hinge.lowerAngle = 1, hinge.upperAngle = -1;
  testing_support::TraceCapture traces;
  auto def = std::static_pointer_cast<b2RevoluteJointDef>(hinge.toLibrary(a, b));
  EXPECT_FLOAT_EQ(def->lowerAngle, -1);
  EXPECT_FLOAT_EQ(def->upperAngle, 1);
  EXPECT_TRUE(traces.contains("the joint 6 has its limits the wrong way round"));

  B2LineJointDef noAxis;
  noAxis.ID = 7;
  // An axis of length zero cannot be scaled to length 1, and no other direction could be picked
  // for it, so this is an error and not a repair.
  noAxis.localAxisA = {0, 0};
  EXPECT_EQ(testing_support::errorOf([&] { noAxis.toLibrary(a, b); }), "B2JointDef - the joint 7 has no axis");
  B2DistanceJointDef notFinite;
  notFinite.length = NAN;
  EXPECT_NE(testing_support::errorOf([&] { notFinite.toLibrary(a, b); }).find("not finite"), std::string::npos);
}

}  // namespace
