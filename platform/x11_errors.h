// The screen backend on an X server: an X error about a window that has already gone is no reason to end the
// process. The toolkit underneath sends to its own windows from a second connection (to wake its event wait),
// and a window closed a moment earlier makes the server answer BadWindow, which Xlib's default handler turns
// into exit(1).
#pragma once

namespace plat {

// Makes the process's X error handler one that drops BadWindow and BadDrawable and passes every other error to
// the handler it replaced. The handler is global and the toolkit may set its own (or Xlib's default again, when
// its video is shut down and started anew), so the backend calls this again as it runs; calling it while it is
// in place changes nothing. Main thread, after the X connection is open.
void tolerateVanishedXWindows();

}  // namespace plat
