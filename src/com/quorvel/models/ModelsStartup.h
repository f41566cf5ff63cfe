// Start-up of the models: registers the game's data models by name (the game
// and its resources, actor types, sprites and animations, backgrounds,
// layers and tiles, scenes and their definitions, behaviour definitions,
// actors, regions, terrain, collision records), lets the physics contacts
// reach the collision groups' responses, and registers what a restart puts
// back in the models.
//
// Depends on: the model classes and the physics contact listener. Does not:
// read any data, nor touch the engine.
#pragma once

namespace quorvel::models {

void startup();

}  // namespace quorvel::models
