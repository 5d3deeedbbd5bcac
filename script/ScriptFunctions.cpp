// Lua raises errors with longjmp, which skips C++ destructors. So no
// function here that can raise holds a C++ object with a destructor in its
// own frame: C++ work happens in helpers that return first, and what a
// function pushes afterwards lives in the Script (which outlives the state).
#include "script/ScriptFunctions.h"

#include "script/LuaSandbox.h"

#include <lua.hpp>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>

namespace script {

namespace {

// Instructions between two looks at the stop flag.
constexpr int kHookInstructions = 1000;

struct Script {
    ScriptHost& host;
    std::string shortSrc; // the file's name as Lua shows it in positions
    int findRef = LUA_NOREF;
    bool failed = false;
    std::string failure;
    std::string reason;
    Mailbox::View view;
};

Script& Of(lua_State* L) {
    return **static_cast<Script**>(lua_getextraspace(L));
}

bool Ending(Script& s) {
    return s.failed || s.host.mailbox().stopped();
}

void Hook(lua_State* L, lua_Debug*);

// Ends the script from here on: the hook now fires at every instruction,
// so a pcall around the call cannot keep the script alive.
int EndNow(lua_State* L) {
    lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
    lua_pushliteral(L, "stopped");
    return lua_error(L);
}

void Hook(lua_State* L, lua_Debug*) {
    if (Ending(Of(L))) {
        EndNow(L);
    }
}

// "FILE:LINE: " of the innermost place in the script's own file that is
// running (not a chunk it built with load), or "FILE: " when there is none.
void PushWhere(lua_State* L) {
    const Script& s = Of(L);
    lua_Debug ar;
    for (int level = 1; lua_getstack(L, level, &ar); ++level) {
        if (lua_getinfo(L, "Sl", &ar) && ar.currentline > 0 && s.shortSrc == ar.short_src) {
            lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
            return;
        }
    }
    lua_pushfstring(L, "%s: ", s.shortSrc.c_str());
}

[[noreturn]] void RaiseHere(lua_State* L, const char* text) {
    PushWhere(L);
    lua_pushstring(L, text);
    lua_concat(L, 2);
    lua_error(L);
    std::abort(); // lua_error does not return
}

bool StartsWithPosition(const char* msg, const std::string& src) {
    if (std::strncmp(msg, src.c_str(), src.size()) != 0 || msg[src.size()] != ':') {
        return false;
    }
    const char* p = msg + src.size() + 1;
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        return false;
    }
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return *p == ':';
}

int MessageHandler(lua_State* L) {
    const char* msg = lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER
                          ? lua_tostring(L, 1)
                          : lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    if (StartsWithPosition(msg, Of(L).shortSrc)) {
        lua_pushstring(L, msg);
        return 1;
    }
    PushWhere(L);
    lua_pushstring(L, msg);
    lua_concat(L, 2);
    return 1;
}

enum class CallEnd { Done, Refused, Stopped };

CallEnd Settle(Script& s, const std::optional<LinkResult>& r) {
    if (!r) {
        return CallEnd::Stopped;
    }
    if (!r->ok) {
        s.reason = r->reason;
        return CallEnd::Refused;
    }
    return CallEnd::Done;
}

CallEnd CallLink(Script& s, std::function<LinkResult(ScriptLink&)> call) {
    if (Ending(s)) {
        return CallEnd::Stopped;
    }
    return Settle(s, s.host.onLink(std::move(call)));
}

CallEnd WriteBytes(Script& s, std::string_view bytes, bool addCR) {
    std::string out(bytes);
    if (addCR) {
        out += '\r';
    }
    if (Ending(s)) {
        return CallEnd::Stopped;
    }
    // The next call waits for these bytes to go: the queue beneath never
    // fills, however fast the script writes.
    return Settle(s, s.host.writeOnLink(std::move(out)));
}

CallEnd DownloadFile(Script& s, const char* path, commands::DownloadKind kind) {
    if (Ending(s)) {
        return CallEnd::Stopped;
    }
    return Settle(s, s.host.downloadOnLink(path, kind));
}

// A call that returns nothing: a refusal fails the script where it was made.
int Finish(lua_State* L, CallEnd end) {
    switch (end) {
    case CallEnd::Stopped:
        return EndNow(L);
    case CallEnd::Refused:
        RaiseHere(L, Of(L).reason.c_str());
    case CallEnd::Done:
        break;
    }
    return 0;
}

std::chrono::steady_clock::time_point Deadline(lua_State* L, int arg) {
    const double seconds = luaL_optnumber(L, arg, kDefaultTimeoutSeconds);
    luaL_argcheck(L, seconds >= 0 && seconds <= 1e6, arg, "timeout out of range");
    return std::chrono::steady_clock::now() +
           std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

void TakeView(Script& s) {
    s.host.mailbox().view(s.view);
}

// Waits for more text. Returns 0 when there is more to look at, else the
// results a waiting function returns: nil and "timeout". A stop ends the
// script here.
int WaitForMore(lua_State* L, Script& s, std::chrono::steady_clock::time_point deadline) {
    const bool woke = s.host.mailbox().waitForMore(s.view.generation, deadline);
    if (Ending(s)) {
        return EndNow(L);
    }
    if (woke) {
        return 0;
    }
    lua_pushnil(L);
    lua_pushliteral(L, "timeout");
    return 2;
}

int Send(lua_State* L) {
    std::size_t n = 0;
    const char* text = luaL_checklstring(L, 1, &n);
    Script& s = Of(L);
    s.host.mailbox().clear(); // the answer to this line starts after it
    return Finish(L, WriteBytes(s, std::string_view(text, n), true));
}

int Write(lua_State* L) {
    std::size_t n = 0;
    const char* bytes = luaL_checklstring(L, 1, &n);
    return Finish(L, WriteBytes(Of(L), std::string_view(bytes, n), false));
}

// Patterns: one string, or a list of them; each is left for PushPattern.
int PatternCount(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING) {
        return 1;
    }
    luaL_argexpected(L, lua_type(L, 1) == LUA_TTABLE, 1, "string or list of strings");
    const auto count = static_cast<int>(luaL_len(L, 1));
    luaL_argcheck(L, count > 0, 1, "empty list of patterns");
    for (int i = 1; i <= count; ++i) {
        luaL_argcheck(L, lua_rawgeti(L, 1, i) == LUA_TSTRING, 1, "patterns must be strings");
        lua_pop(L, 1);
    }
    return count;
}

void PushPattern(lua_State* L, int i) {
    if (lua_type(L, 1) == LUA_TSTRING) {
        lua_pushvalue(L, 1);
    } else {
        lua_rawgeti(L, 1, i);
    }
}

// Tries each pattern in list order on the kept text; on a match pushes
// index, matched text and the text before it, consumes through the match.
bool Match(lua_State* L, int count) {
    Script& s = Of(L);
    const char* text = s.view.text.data();
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, s.findRef);
        lua_pushlstring(L, text, s.view.text.size());
        PushPattern(L, i);
        lua_call(L, 2, 2);
        if (!lua_isnil(L, -2)) {
            const auto from = static_cast<std::size_t>(lua_tointeger(L, -2));
            const auto to = static_cast<std::size_t>(lua_tointeger(L, -1));
            lua_pop(L, 2);
            lua_pushinteger(L, i);
            lua_pushlstring(L, text + from - 1, to + 1 - from);
            lua_pushlstring(L, text, from - 1);
            s.host.mailbox().consume(s.view.start + to);
            return true;
        }
        lua_pop(L, 2);
    }
    return false;
}

int Expect(lua_State* L) {
    const int count = PatternCount(L);
    const auto deadline = Deadline(L, 2);
    Script& s = Of(L);
    for (;;) {
        TakeView(s);
        if (Match(L, count)) {
            return 3;
        }
        if (const int results = WaitForMore(L, s, deadline)) {
            return results;
        }
    }
}

bool IsLevel(char c) {
    return c == 'T' || (c >= '1' && c <= '9');
}

// Where the drive's prompt begins when the text ends with one, or npos: a
// level character and '>' at the start of a line, nothing after them.
std::size_t PromptAt(const std::string& text) {
    const std::size_t n = text.size();
    if (n < 2 || text[n - 1] != '>' || !IsLevel(text[n - 2])) {
        return std::string::npos;
    }
    if (n > 2 && text[n - 3] != '\n' && text[n - 3] != '\r') {
        return std::string::npos;
    }
    return n - 2;
}

int Prompt(lua_State* L) {
    const auto deadline = Deadline(L, 1);
    Script& s = Of(L);
    for (;;) {
        TakeView(s);
        const std::size_t at = PromptAt(s.view.text);
        if (at != std::string::npos) {
            lua_pushlstring(L, s.view.text.data() + at, 1);
            lua_pushlstring(L, s.view.text.data(), at);
            s.host.mailbox().consume(s.view.start + s.view.text.size());
            return 2;
        }
        if (const int results = WaitForMore(L, s, deadline)) {
            return results;
        }
    }
}

bool Sleep(Script& s, double ms) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(static_cast<long long>(ms * 1000));
    s.host.mailbox().waitUntil([] { return false; }, until);
    return !Ending(s);
}

int Wait(lua_State* L) {
    const double ms = luaL_checknumber(L, 1);
    luaL_argcheck(L, ms >= 0 && ms <= 1e9, 1, "time out of range");
    return Sleep(Of(L), ms) ? 0 : EndNow(L);
}

CallEnd NoteLine(Script& s, std::string_view text) {
    return CallLink(s, [line = std::string(text)](ScriptLink& link) {
        link.note(line);
        return LinkResult::Done();
    });
}

int Note(lua_State* L) {
    std::size_t n = 0;
    const char* text = luaL_checklstring(L, 1, &n);
    return Finish(L, NoteLine(Of(L), std::string_view(text, n)));
}

int Fail(lua_State* L) {
    const char* text = luaL_optstring(L, 1, "failed");
    PushWhere(L);
    lua_pushstring(L, text);
    lua_concat(L, 2);
    Script& s = Of(L);
    s.failure = lua_tostring(L, -1);
    s.failed = true;
    return EndNow(L);
}

int Rate(lua_State* L) {
    const lua_Integer n = luaL_checkinteger(L, 1);
    luaL_argcheck(L, n > 0 && n <= 4000000, 1, "not a line rate");
    const auto rate = static_cast<unsigned>(n);
    // Two statements: the call's std::function must be gone before Finish
    // may raise.
    const CallEnd end = CallLink(Of(L), [rate](ScriptLink& link) { return link.rate(rate); });
    return Finish(L, end);
}

int Dtr(lua_State* L) {
    luaL_checktype(L, 1, LUA_TBOOLEAN);
    const bool on = lua_toboolean(L, 1);
    const CallEnd end = CallLink(Of(L), [on](ScriptLink& link) { return link.dtr(on); });
    return Finish(L, end);
}

int Rts(lua_State* L) {
    luaL_checktype(L, 1, LUA_TBOOLEAN);
    const bool on = lua_toboolean(L, 1);
    const CallEnd end = CallLink(Of(L), [on](ScriptLink& link) { return link.rts(on); });
    return Finish(L, end);
}

int Download(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    static const char* const kinds[] = {"overlay", "cert", nullptr};
    const auto kind = luaL_checkoption(L, 2, "overlay", kinds) == 0
                          ? commands::DownloadKind::Overlay
                          : commands::DownloadKind::CertTable;
    switch (DownloadFile(Of(L), path, kind)) {
    case CallEnd::Stopped:
        return EndNow(L);
    case CallEnd::Refused:
        lua_pushnil(L);
        lua_pushstring(L, Of(L).reason.c_str());
        return 2;
    case CallEnd::Done:
        break;
    }
    lua_pushboolean(L, 1);
    return 1;
}

int Register(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"send", Send}, {"write", Write}, {"expect", Expect},     {"prompt", Prompt},
        {"wait", Wait}, {"note", Note},   {"fail", Fail},         {"rate", Rate},
        {"dtr", Dtr},   {"rts", Rts},     {"download", Download}, {nullptr, nullptr},
    };
    lua_pushglobaltable(L);
    luaL_setfuncs(L, functions, 0);
    // expect matches with the library's own find, whatever the script does
    // to the string table.
    lua_getfield(L, -1, "string");
    lua_getfield(L, -1, "find");
    Of(L).findRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

ScriptOutcome Failed(std::string message) {
    return {ScriptOutcome::Kind::Failed, std::move(message)};
}

std::string MiB(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

ScriptOutcome Run(lua_State* L, Script& s, const ScriptSource& source, const ScriptLimits& limits) {
    lua_pushcfunction(L, Register);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        return Failed(source.name + ": not enough memory to start the script");
    }
    lua_pushcfunction(L, MessageHandler);
    const std::string chunkName = "@" + source.name;
    int status =
        luaL_loadbufferx(L, source.text.data(), source.text.size(), chunkName.c_str(), "t");
    if (status == LUA_OK) {
        lua_Debug ar;
        lua_pushvalue(L, -1);
        lua_getinfo(L, ">S", &ar);
        s.shortSrc = ar.short_src;
        lua_sethook(L, Hook, LUA_MASKCOUNT, kHookInstructions);
        status = lua_pcall(L, 0, 0, 1);
    }
    if (s.failed) {
        return Failed(s.failure);
    }
    if (s.host.mailbox().stopped()) {
        return {ScriptOutcome::Kind::Stopped, source.name + ": stopped"};
    }
    if (status == LUA_OK) {
        return {};
    }
    if (status == LUA_ERRMEM) {
        return Failed(source.name + ": not enough memory: a script may use at most " +
                      MiB(limits.memoryBytes));
    }
    const char* msg = lua_tostring(L, -1);
    return Failed(msg ? std::string(msg) : source.name + ": error");
}

} // namespace

ScriptOutcome RunScript(const ScriptSource& source, ScriptHost& host, const ScriptLimits& limits) {
    try {
        MemoryCap cap{0, limits.memoryBytes};
        lua_State* L = NewSandbox(cap);
        if (!L) {
            return Failed(source.name + ": not enough memory to start the script");
        }
        Script s{host, source.name, LUA_NOREF, false, {}, {}, {}};
        *static_cast<Script**>(lua_getextraspace(L)) = &s;
        ScriptOutcome outcome = Run(L, s, source, limits);
        lua_close(L);
        return outcome;
    } catch (const std::exception& e) {
        return Failed(source.name + ": " + e.what());
    }
}

} // namespace script
