// Finding the plug-in's own bundle: the host loads the plug-in but does not tell it where its bundle is, so
// the plug-in asks the loader which image holds its code and walks up from that path. The bitmap loader
// reads the bundle from gBundleRef.
//
// Each GUI editor calls InitMachOLibrary once when it is constructed and ExitMachOLibrary once when it is
// destroyed; the reference is counted across editors (and instances) of one bundle, so it is released once,
// by the last of them. Main (event) thread only.
#pragma once

#include "platform/bundle.h"

// The plug-in's own bundle while at least one editor holds it; null otherwise.
extern plat::Bundle* gBundleRef;

// Takes a hold on the bundle whose executable holds this code; nothing changes when no loaded image (other
// than the host application) holds it.
void InitMachOLibrary();

// The bundle of an executable at <bundle>/Contents/MacOS/<executable>: the path with its last three
// components removed. Null when nothing is left or that folder is no bundle.
plat::Bundle* _CFXBundleCreateFromImageName(const char* imagePath);

// Gives up one hold; the last releases the bundle and clears gBundleRef.
void ExitMachOLibrary();
