// The codec module's entry points and module-wide state.
//
// Call sequence (the host's): bundleEntry(own bundle) -> GetPluginFactory -> ... factory use ... -> last
// factory reference dropped -> bundleExit. All from one thread at a time.
#pragma once

#include "codec/base/plugin_factory.h"

namespace Korvandel {

// The platform's bundle object as the host hands it to bundleEntry; opaque here.
using BundleRef = void*;

// The module's own bundle, held with one reference from bundleEntry to bundleExit (null outside); "skin.xml"
// and the effect plug-in bundles are found through it.
extern BundleRef moduleBundle;

// The bundle's reference count belongs to the platform's bundle service; the bundle that links this library
// supplies these two.
void retainBundle(BundleRef bundle);
void releaseBundle(BundleRef bundle);

// The create callback of the module's one class: a new AC-3 file handler as its IAudioFileHandler part,
// carrying its construction reference, or null. Supplied by the file handler.
FUnknown* createFileHandler(intptr_t context);

// The records the module's factory is built from.
const FactoryInfo& moduleFactoryInfo();
const ClassInfoFull& moduleClassInfo();

}  // namespace Korvandel

#define KORVANDEL_EXPORT extern "C" __attribute__((visibility("default")))

// 1 (true). Keeps a non-null bundle as moduleBundle with one reference (a bundle kept before is released).
KORVANDEL_EXPORT bool bundleEntry(Korvandel::BundleRef bundle);
// 1 (true). Releases moduleBundle when set and clears it.
KORVANDEL_EXPORT bool bundleExit();
// The module's factory: made on the first call (the caller receives its construction reference), later calls
// add a reference to the same one while it lives.
KORVANDEL_EXPORT Korvandel::IPluginFactory2* GetPluginFactory();
