/*
 * Enters the kit's classes in the runtime's class registry and then leaves two callbacks with the
 * restart registry. The classes span display, events, input, sound, GL, saved data and logging,
 * and are passed as types, so this code makes no instance of them itself. Everything runs from one
 * function, in a fixed sequence.
 */
#include "kit/KitStartup.h"

#include "kit/ColorMatrixFilter.h"
#include "kit/SharedObject.h"
#include "kit/app/Application.h"
#include "kit/app/WindowAttributes.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Stage.h"
#include "kit/display/StatsMeter.h"
#include "kit/display/Tilemap.h"
#include "kit/events/Event.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/gl/GLInterface.h"
#include "kit/gl/StageGL.h"
#include "kit/input/Swipe.h"
#include "kit/media/Sound.h"
#include "kit/media/SoundChannel.h"
#include "kit/media/SoundTransform.h"
#include "kit/net/HttpEvent.h"
#include "kit/system/Future.h"
#include "kit/system/Log.h"
#include "kit/tween/Actuate.h"
#include "kit/xml/Xml.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"

namespace kit {

void startup() {
  // A type missing from these lists is not registered by this function, so a new kit class that
  // has to be found by name needs an entry here or a registration of its own.
  runtime::registerClasses<Point, Rectangle, Matrix, ColorTransform, Event, FullScreenEvent, ProgressEvent,
                           EventDispatcher, DisplayObject, DisplayObjectContainer, Sprite, Shape, Bitmap, BitmapData,
                           Graphics, Stage, WindowAttributes, ContextAttributes, Window, Application, AssetLibrary,
                           SharedObject, ColorMatrixFilter, Sound, SoundChannel, SoundTransform, Tileset, Tile, Tilemap,
                           KeyboardEvent, TextEvent, MouseEvent, TouchEvent, input::GestureEvent, input::SwipeAgent>();
  // The tween classes are listed by Actuate itself, so additions there do not touch this function.
  Actuate::registerClasses();
  runtime::registerClasses<Xml>();
  runtime::registerClasses<StatsMeter>();
  runtime::registerClasses<net::HttpEvent>();
  runtime::registerClasses<Future>();
  runtime::registerClasses<GLInterface, RenderContext, Context3D, GLRenderer>();
  runtime::registerClasses<Log>();
  // A restart stops every tween and forgets the shared objects read so far,
  // once they are written.
  runtime::registerRestart("kit.tween.Actuate", &Actuate::resetStatics);
  // Both callbacks are passed as addresses and do not run during start-up.
  runtime::registerRestart("kit.SharedObject", &SharedObject::restart);
}

}  // namespace kit
