// The start-up list of the phage's life cycle: the genomes, the parts and
// the phage they make, the genomes' defensive protein.
//
// Depends on: the folder's script classes. Does not: register any other
// folder's (ScriptsStartup calls each folder's list in turn).
#pragma once

namespace scripts::phage {

void registerPhageScripts();

}  // namespace scripts::phage
