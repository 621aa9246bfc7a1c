// The screen backend on an X server: an X error about a window that has already gone is no reason to end the
// process. The toolkit underneath sends to its own windows from a second connection (to wake its event wait),
// and a window closed a moment earlier makes the server answer BadWindow, read as late as when that connection
// closes, where Xlib's default handler would turn it into exit(1).
#pragma once

namespace plat {

// Makes the process's X error handler one that drops BadWindow and BadDrawable and passes every other error to
// the handler it replaced. Call it before the toolkit's video starts: the toolkit then passes the errors it does
// not take itself to this handler, and puts it back when its video shuts down. Main thread.
void tolerateVanishedXWindows();

}  // namespace plat
