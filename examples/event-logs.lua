-- Reads the critical event log and the health log, notes every entry, and
-- fails the run when the drive has run hotter than 55 C: a bench job can
-- then set the drive aside by the exit status alone.
--
--   vornik --port /dev/ttyUSB0 --script event-logs.lua --no-window || echo "set aside"

write("\26") -- Ctrl+Z wakes the drive's terminal
assert(prompt(5))
send("/1")
assert(prompt(5))

send("N8")
local _, events = assert(prompt(5))
send("NA")
local _, health = assert(prompt(5))

for hour, what in events:gmatch("hour (%d+) +([^\r\n]+)") do
    note("event at hour " .. hour .. ": " .. what)
end
local hottest = 0
for hour, what in health:gmatch("hour (%d+) +([^\r\n]+)") do
    note("health at hour " .. hour .. ": " .. what)
    hottest = math.max(hottest, tonumber(what:match("temperature peak (%d+) C")) or 0)
end
if hottest > 55 then
    fail("the drive has run at " .. hottest .. " C")
end
