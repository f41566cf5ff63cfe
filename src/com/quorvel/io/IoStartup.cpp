/*
 * Runs the registrations in one fixed sequence: record classes and typedefs first, then the
 * readers, then the restart hook and the seam to the models. It keeps no state of its own and
 * takes no input.
 */
#include "com/quorvel/io/IoStartup.h"

#include "com/quorvel/io/AbstractReader.h"
#include "com/quorvel/io/ActorTypeReader.h"
#include "com/quorvel/io/AttributeValues.h"
#include "com/quorvel/io/BehaviorReader.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/DataReaderPool.h"
#include "com/quorvel/io/DataSeam.h"
#include "com/quorvel/io/GameReader.h"
#include "com/quorvel/io/ResourceReaders.h"
#include "com/quorvel/io/SceneReader.h"
#include "com/quorvel/io/ShapeReader.h"
#include "com/quorvel/io/SoundReader.h"
#include "com/quorvel/io/SpriteReader.h"
#include "com/quorvel/io/TilesetReader.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"

namespace quorvel::io {

void startup() {
  vrk::registerRecordClasses();
  runtime::registerClasses<vrk::Typedefs>();
  runtime::registerClasses<Data, DataReaderPool, BehaviorReader, AttributeValues, AbstractReader, BackgroundReader,
                           FontReader, SoundReader, TilesetReader, ActorTypeReader, SpriteReader, ShapeReader,
                           SceneReader, GameReader>();
  // Hands over the address of `resetStatics` without calling it, so the game data's class-wide
  // values are left as they are at this point.
  runtime::registerRestart("com.quorvel.Data", &Data::resetStatics);
  DataSeam::install();
}

}  // namespace quorvel::io
