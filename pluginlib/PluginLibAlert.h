// The framework alert and its case-insensitive string comparisons, in namespace PluginLib.
#pragma once

namespace PluginLib {

// Shows stop alert 1001 with `message` and `detail` ("Assertion" when null) when `condition` is false; each
// text is cut to 255 characters. Returns when the alert is dismissed (the default handler never waits).
void messageIfNot(bool condition, const char* message, const char* detail);

// Compare after folding each character with tolower; characters compare as signed 8-bit values. Answer -1,
// 0 or 1. _strnicmp compares at most n characters.
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, int n);

}  // namespace PluginLib
