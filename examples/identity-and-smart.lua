-- Wakes the drive, reads its identity and SMART attributes, and notes the
-- model, the serial number, the temperature and every attribute whose value
-- has come down to 80 or below.
--
--   vornik --port /dev/ttyUSB0 --script identity-and-smart.lua --no-window

-- One command: send it, wait for the prompt, return what came before it.
local function ask(command, seconds)
    send(command)
    local level, answer = prompt(seconds or 5)
    if not level then
        fail("no prompt after " .. command)
    end
    return answer
end

write("\26") -- Ctrl+Z wakes the drive's terminal
if not prompt(5) then
    fail("the drive does not answer Ctrl+Z")
end

ask("/1")
local identity = ask("M")
local model = identity:match("Model (%S+)") or fail("no model in the answer to M")
local serial = identity:match("Serial (%w+)") or fail("no serial number in the answer to M")
note("model " .. model .. ", serial " .. serial)

local smart = ask("N5")
local worn = 0
for id, name, value, worst in smart:gmatch("\n(%x%x)  (.-) +(%d+) +(%d+) %x+") do
    if id == "C2" then
        note("temperature now " .. value .. " C, highest " .. worst .. " C")
    elseif tonumber(value) <= 80 then
        note(string.format("attribute %s (%s): value %s, worst %s", id, name, value, worst))
        worn = worn + 1
    end
end
note(worn .. " attribute(s) at 80 or below")
