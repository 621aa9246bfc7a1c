// Which loaded image holds a piece of code: a plug-in asks with the address of one of its own objects to
// learn the path of its executable, and from that its bundle.
#pragma once

#include <string>

namespace plat {

// Path of the loaded shared object that contains `address`, as the loader knows it; empty when the address
// lies in the main program (the host application) or in no loaded image. Any thread.
std::string loadedImagePath(const void* address);

}  // namespace plat
