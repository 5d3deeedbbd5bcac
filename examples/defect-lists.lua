-- Dumps both defect lists: the grown list (reallocated and pending sectors)
-- and the long factory list, which is counted line by line and checked
-- against the count the drive announces.
--
--   vornik --port /dev/ttyUSB0 --script defect-lists.lua --no-window > defects.txt

write("\26") -- Ctrl+Z wakes the drive's terminal
assert(prompt(5))
send("/1")
assert(prompt(5))

send("N7")
local _, grown = assert(prompt(5))
local pending = select(2, grown:gsub("pending", ""))
local announced = tonumber(grown:match("Grown defect list: (%d+) entries"))
    or fail("no grown defect list in the answer to N7")
note("grown defects: " .. announced .. ", of them pending: " .. pending)

-- The factory list is long: read it in pieces so that nothing waits for it
-- whole, and count the entry lines as they come.
send("N9")
local head = assert(expect("Factory defect list: (%d+) entries\r\n", 10))
local total, lines = nil, 0
while true do
    -- The end line is tried first, and only at the start of what is left.
    local which, text, before = expect({"^End of list, %d+ entries\r\n", "\r\n"}, 30)
    if not which then
        fail("the factory list stopped after " .. lines .. " entries")
    end
    if which == 1 then
        total = tonumber(text:match("%d+"))
        break
    end
    if before:match("^ *%d+  cyl") then
        lines = lines + 1
    end
end
if lines ~= total then
    fail(string.format("the factory list announced %d entries, %d came", total, lines))
end
note("factory defects: " .. total)
assert(prompt(5))
