/*
 * Resolves the plug-in's bundle and counts its holders. Only an InitMachOLibrary call that finds
 * the count at zero does the lookup; later ones just raise the count. A lookup that fails at any
 * step leaves both the pointer and the count alone, so the next call tries again.
 */
#include "hyx/BundleLocation.h"

#include <filesystem>

#include "platform/loaded_image.h"

plat::Bundle* gBundleRef = nullptr;

namespace {

int gBundleHolds = 0;  // editors holding gBundleRef

}  // namespace

plat::Bundle* _CFXBundleCreateFromImageName(const char* imagePath) {
    if (imagePath == nullptr || *imagePath == 0) return nullptr;
    std::filesystem::path path(imagePath);
    // For /L/A.bundle/Contents/MacOS/A the steps give .../MacOS, .../Contents and /L/A.bundle. The
    // parent of "/" is "/" itself, so a path that is too short, such as /a/b, has to be refused
    // here.
    for (int i = 0; i < 3; ++i) {
        if (!path.has_relative_path()) return nullptr;
        path = path.parent_path();
    }
    if (path.empty()) return nullptr;
    return plat::Bundle::create(path.string());
}

void InitMachOLibrary() {
    if (gBundleHolds > 0) {
        ++gBundleHolds;
        return;
    }
    std::string image = plat::loadedImagePath(&gBundleRef);
    if (image.empty()) return;
    plat::Bundle* bundle = _CFXBundleCreateFromImageName(image.c_str());
    if (bundle == nullptr) return;
    gBundleRef = bundle;
    gBundleHolds = 1;
}

void ExitMachOLibrary() {
    if (gBundleHolds == 0) return;
    if (--gBundleHolds == 0) {
        gBundleRef->release();
        gBundleRef = nullptr;
    }
}
