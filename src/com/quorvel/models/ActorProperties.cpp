// The actor's identity, flags, physics properties, layers, display node, current animation and the simple collision helpers.
#include "com/quorvel/models/Actor.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
// Answers the actor's calls for identity, flags, physics properties, layers, display and simple
// collision with a text error that names the method. Each passes its own name to notBuilt and does
// nothing else, so fields are left alone and arguments are not checked. As notBuilt is
// [[noreturn]], the methods with a result need no return statement. Several have near namesakes in
// the other actor sources, and neither of such a pair forwards to the other.
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }
}  // namespace

// toString does not use this; it reads the name field directly and has its own text for an empty
// name.
std::string Actor::getName() const {
  notBuilt("getName");
}

bool Actor::getIsRegion() const {
  notBuilt("getIsRegion");
}

bool Actor::getIsTerrainRegion() const {
  notBuilt("getIsTerrainRegion");
}

bool Actor::isDying() const {
  notBuilt("isDying");
}

bool Actor::isPaused() const {
  notBuilt("isPaused");
}

bool Actor::isPausable() const {
  notBuilt("isPausable");
}

bool Actor::isAnchoredToScreen() const {
  notBuilt("isAnchoredToScreen");
}

bool Actor::drawsImage() const {
  notBuilt("drawsImage");
}

bool Actor::alwaysSimulates() const {
  notBuilt("alwaysSimulates");
}

// Returns a shared_ptr by value, so a body that does return would give the caller a share in the
// ownership. initBody works on the body field directly.
std::shared_ptr<physics::B2Body> Actor::getBody() const {
  notBuilt("getBody");
}

void Actor::killSelfAfterLeavingScreen() {
  notBuilt("killSelfAfterLeavingScreen");
}

void Actor::enableSmoothMotion() {
  notBuilt("enableSmoothMotion");
}

void Actor::makeAlwaysSimulate([[maybe_unused]] bool alsoBody) {
  notBuilt("makeAlwaysSimulate");
}

void Actor::makeSometimesSimulate([[maybe_unused]] bool alsoBody) {
  notBuilt("makeSometimesSimulate");
}

// The caller gets the error and not the restitution of 0 that initBody sets on each fixture.
double Actor::getBounciness() const {
  notBuilt("getBounciness");
}

void Actor::setBounciness([[maybe_unused]] double value) {
  notBuilt("setBounciness");
}

// In the same way, the 1.0f that initBody gives each fixture is not reported here.
double Actor::getFriction() const {
  notBuilt("getFriction");
}

void Actor::setFriction([[maybe_unused]] double value) {
  notBuilt("setFriction");
}

double Actor::getMass() const {
  notBuilt("getMass");
}

// Does not alter the mass of an existing body. For a dynamic body Box2D works that out from its
// fixtures, to which initBody gives a density of 0.1f.
void Actor::setMass([[maybe_unused]] double value) {
  notBuilt("setMass");
}

double Actor::getAngularMass() const {
  notBuilt("getAngularMass");
}

void Actor::setAngularMass([[maybe_unused]] double value) {
  notBuilt("setAngularMass");
}

double Actor::getLinearDamping() const {
  notBuilt("getLinearDamping");
}

void Actor::setLinearDamping([[maybe_unused]] double value) {
  notBuilt("setLinearDamping");
}

double Actor::getAngularDamping() const {
  notBuilt("getAngularDamping");
}

void Actor::setAngularDamping([[maybe_unused]] double value) {
  notBuilt("setAngularDamping");
}

physics::B2Fixture* Actor::getLastCreatedFixture() const {
  notBuilt("getLastCreatedFixture");
}

bool Actor::ignoresGravity() const {
  notBuilt("ignoresGravity");
}

// initBody does not call this; it fills its own definition and stores it in bodyDef once the
// fixtures are made.
void Actor::initFromBody([[maybe_unused]] const std::shared_ptr<physics::B2BodyDef>& def) {
  notBuilt("initFromBody");
}

// Does not go through getAngle, so the message names this method and no radians are converted.
double Actor::getAngleInDegrees() const {
  notBuilt("getAngleInDegrees");
}

double Actor::getAngularVelocity() const {
  notBuilt("getAngularVelocity");
}

void Actor::changeAngularVelocity([[maybe_unused]] double change) {
  notBuilt("changeAngularVelocity");
}

void Actor::applyTorque([[maybe_unused]] double torque) {
  notBuilt("applyTorque");
}

// Whether the body may turn is settled when initBody sets fixedRotation from canRotate. This call
// and enableRotation leave that setting as it is.
void Actor::disableRotation() {
  notBuilt("disableRotation");
}

void Actor::enableRotation() {
  notBuilt("enableRotation");
}

void Actor::accelerate([[maybe_unused]] double direction, [[maybe_unused]] double magnitude) {
  notBuilt("accelerate");
}

void Actor::applyImpulseInDirection([[maybe_unused]] double direction, [[maybe_unused]] double magnitude) {
  notBuilt("applyImpulseInDirection");
}

void Actor::pushInDirection([[maybe_unused]] double direction, [[maybe_unused]] double magnitude) {
  notBuilt("pushInDirection");
}

// Separate from follow: neither calls the other, and a null leader meets the same error as a real
// one.
void Actor::followWithOffset([[maybe_unused]] const ActorPtr& leader, [[maybe_unused]] int32_t offsetX, [[maybe_unused]] int32_t offsetY) {
  notBuilt("followWithOffset");
}

std::shared_ptr<scene::Layer> Actor::getLayer() const {
  notBuilt("getLayer");
}

int32_t Actor::getLayerID() const {
  notBuilt("getLayerID");
}

std::string Actor::getLayerName() const {
  notBuilt("getLayerName");
}

int32_t Actor::getLayerOrder() const {
  notBuilt("getLayerOrder");
}

// Not const, unlike getLayerID and getLayerOrder, so code holding a const Actor cannot call it.
int32_t Actor::getZIndex() {
  notBuilt("getZIndex");
}

void Actor::setZIndex([[maybe_unused]] int32_t index) {
  notBuilt("setZIndex");
}

void Actor::moveUp() {
  notBuilt("moveUp");
}

void Actor::moveDown() {
  notBuilt("moveDown");
}

// Shares no code with bringToFront; the name in the error tells which of the two was called.
void Actor::moveToTop() {
  notBuilt("moveToTop");
}

void Actor::moveToBottom() {
  notBuilt("moveToBottom");
}

void Actor::setScreenX([[maybe_unused]] double x) {
  notBuilt("setScreenX");
}

void Actor::setScreenY([[maybe_unused]] double y) {
  notBuilt("setScreenY");
}

void Actor::clearFilters() {
  notBuilt("clearFilters");
}

void Actor::setFilter([[maybe_unused]] const runtime::Dynamic& filters) {
  notBuilt("setFilter");
}

void Actor::setBlendMode([[maybe_unused]] const runtime::Dynamic& mode) {
  notBuilt("setBlendMode");
}

void Actor::resetBlendMode() {
  notBuilt("resetBlendMode");
}

void Actor::removeAttachedImages() {
  notBuilt("removeAttachedImages");
}

// The error replaces the number, so a caller cannot take it for frame 0.
int32_t Actor::getCurrentFrame() const {
  notBuilt("getCurrentFrame");
}

int32_t Actor::getNumFrames() const {
  notBuilt("getNumFrames");
}

bool Actor::isAnimationPlaying() const {
  notBuilt("isAnimationPlaying");
}

// addAnim does not use this. It writes its entries to animationMap and originMap itself, so
// loading animations that way does not meet this error.
void Actor::addAnimation([[maybe_unused]] const std::string& name, [[maybe_unused]] const std::shared_ptr<graphics::BitmapAnimation>& animation) {
  notBuilt("addAnimation");
}

// The error is not the same as a null result, so it cannot be read as "nothing was hit".
ActorPtr Actor::collideWith([[maybe_unused]] const ActorPtr& other, [[maybe_unused]] double x, [[maybe_unused]] double y) {
  notBuilt("collideWith");
}

void Actor::moveCollideX([[maybe_unused]] const std::shared_ptr<actor::Collision>& collision, [[maybe_unused]] double value) {
  notBuilt("moveCollideX");
}

void Actor::moveCollideY([[maybe_unused]] const std::shared_ptr<actor::Collision>& collision, [[maybe_unused]] double value) {
  notBuilt("moveCollideY");
}

// Kept apart from addContact, with its own name in the error. The contact pointer is neither
// stored nor followed.
void Actor::addRegionContact([[maybe_unused]] b2Contact* contact) {
  notBuilt("addRegionContact");
}

void Actor::removeRegionContact([[maybe_unused]] b2Contact* contact) {
  notBuilt("removeRegionContact");
}

// Adds nothing to the builder, so a method given a real body here still needs its own entry before
// this function offers it by name.
void describeActorProperties([[maybe_unused]] runtime::ClassBuilder<Actor>& c) {}

}  // namespace quorvel::models
