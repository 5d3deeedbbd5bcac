#include "script/LuaSandbox.h"

#include <lua.hpp>

#include <cstdlib>
#include <initializer_list>

namespace script {

namespace {

void* CappedAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto& cap = *static_cast<MemoryCap*>(ud);
    const std::size_t old = ptr ? osize : 0; // without ptr, osize names a type
    if (nsize == 0) {
        std::free(ptr);
        cap.used -= old;
        return nullptr;
    }
    if (nsize > old && cap.used - old + nsize > cap.cap) {
        return nullptr;
    }
    void* grown = std::realloc(ptr, nsize);
    if (grown) {
        cap.used = cap.used - old + nsize;
    }
    return grown;
}

// load with its mode forced to text: a precompiled chunk could break the
// virtual machine's checks.
int TextOnlyLoad(lua_State* L) {
    if (lua_gettop(L) < 3) {
        lua_settop(L, 3);
    }
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void Drop(lua_State* L, int table, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, table, name);
}

int OpenSandbox(lua_State* L) {
    luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
    const int globals = lua_gettop(L);
    for (const char* name : {"dofile", "loadfile", "print", "collectgarbage"}) {
        Drop(L, globals, name);
    }
    lua_getfield(L, globals, "load");
    lua_pushcclosure(L, TextOnlyLoad, 1);
    lua_setfield(L, globals, "load");

    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    Drop(L, lua_gettop(L), "dump");
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    luaL_requiref(L, LUA_UTF8LIBNAME, luaopen_utf8, 1);

    // os itself is never made global: only its two clocks are copied out.
    luaL_requiref(L, LUA_OSLIBNAME, luaopen_os, 0);
    const int os = lua_gettop(L);
    lua_createtable(L, 0, 2);
    lua_getfield(L, os, "time");
    lua_setfield(L, -2, "time");
    lua_getfield(L, os, "clock");
    lua_setfield(L, -2, "clock");
    lua_setfield(L, globals, LUA_OSLIBNAME);

    // luaL_requiref leaves every library in package.loaded; nothing can
    // reach that table without package or debug, but keep it empty anyway.
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    return 0;
}

} // namespace

lua_State* NewSandbox(MemoryCap& cap) {
    lua_State* L = lua_newstate(CappedAlloc, &cap);
    if (!L) {
        return nullptr;
    }
    lua_pushcfunction(L, OpenSandbox);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        lua_close(L);
        return nullptr;
    }
    return L;
}

} // namespace script
