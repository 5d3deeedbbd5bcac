// A Lua state that a script found on the net cannot harm the machine with:
// only the string, table, math and utf8 libraries, os.time and os.clock and
// the base functions that touch nothing outside the state. Gone: io, os's
// other functions, require and package, debug, coroutine, dofile, loadfile,
// print, collectgarbage and string.dump; load takes source text only. Every
// allocation counts against a cap.
//
// Thread contract: the state belongs to the thread that creates it.
#pragma once

#include <cstddef>

struct lua_State;

namespace script {

struct MemoryCap {
    std::size_t used = 0;
    std::size_t cap = 0;
};

// A new sandboxed state allocating through cap (which must outlive it), or
// nullptr when even that does not fit in the cap. Close it with lua_close.
lua_State* NewSandbox(MemoryCap& cap);

} // namespace script
