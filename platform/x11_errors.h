// The screen backend on an X server: an X error about a window that has already gone is no reason to end the
// process. The toolkit underneath sends to its own windows from a second connection (to wake its event wait),
// and a window closed a moment earlier makes the server answer BadWindow, which Xlib's default handler turns
// into exit(1).
#pragma once

namespace plat {

// Installs, once per process, an X error handler that drops BadWindow and BadDrawable and passes every other
// error to the handler it replaces. Call after the X connection is open.
void tolerateVanishedXWindows();

}  // namespace plat
