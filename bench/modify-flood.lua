-- wrk script of the MODIFY flood (bench/modify-flood.sh): contribution forms posted to /calc,
-- each needing a password check (Argon2id). KINDS (environment) picks what is sent, in turn:
-- "store" a registered user stores a new value (right password), "bulk" he stores LINES (10)
-- new values in one request, "list" he lists his values (right password), "wrong" a wrong
-- password. Users flood1@bench.example .. floodN (USERS) must be registered with the password
-- "right-password" and category Flood must exist. Every answer is checked.

local kinds = {}
for kind in string.gmatch(os.getenv("KINDS") or "store,list,wrong", "[^,]+") do
  table.insert(kinds, kind)
end
local users = tonumber(os.getenv("USERS") or "4")
local lines = tonumber(os.getenv("LINES") or "10")
local thread_number = 0
local threads = {}

function setup(thread)
  thread_number = thread_number + 1
  thread:set("id", thread_number)
  table.insert(threads, thread)
end

local function form(fields)
  local parts = {}
  for _, pair in ipairs(fields) do
    local value = string.gsub(pair[2], "[^%w%-%._~]", function(c)
      return string.format("%%%02X", string.byte(c))
    end)
    table.insert(parts, pair[1] .. "=" .. value)
  end
  return table.concat(parts, "&")
end

function init(args)
  counter = 0
  pending = {}   -- values sent to be stored and not yet answered
  answered = {}  -- right answers per kind
  for _, kind in ipairs(kinds) do answered[kind] = 0 end
  wrong = 0      -- an answer that fits no request sent, or a second answer
  failed = 0     -- a status other than 200
end

function request()
  counter = counter + 1
  local kind = kinds[(counter - 1) % #kinds + 1]
  local number = (id + counter) % users + 1
  local user = "flood" .. number .. "@bench.example"
  local pass = kind == "wrong" and "wrong-password" or "right-password"
  local value = "V" .. number .. "=" .. id .. "." .. counter
  local modify = value
  if kind == "bulk" then
    local all = {value}
    for k = 2, lines do all[k] = "V" .. number .. "_" .. k .. "=" .. id .. "." .. counter end
    modify = table.concat(all, "\r\n")
  end
  local go = kind == "list" and "List My Contributions" or "Store Values"
  if kind == "store" or kind == "bulk" then pending[value] = kind end
  local body = form({{"user", user}, {"name", "Flood Bench"}, {"pass", pass}, {"type", "Flood"},
                     {"pre", "none"}, {"MODIFY", modify}, {"GO", go}})
  return wrk.format("POST", "/calc",
                    {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end

-- The kind of request an answer answers, by what it says; nil when it fits none sent.
local function kind_of(body)
  if string.find(body, "Invalid password for flood", 1, true) then return "wrong" end
  local success = string.find(body, "SUCCESS!", 1, true)
  if success and string.find(body, "Contributions of flood", 1, true) then return "list" end
  local value = string.match(body, "(V%d+=%d+%.%d+)")
  local kind = value and pending[value]
  if success and kind then
    pending[value] = nil
    return kind
  end
  return nil
end

function response(status, headers, body)
  if status ~= 200 then
    failed = failed + 1
    return
  end
  local kind = kind_of(body)
  if kind and answered[kind] then
    answered[kind] = answered[kind] + 1
  else
    wrong = wrong + 1
  end
end

function done(summary, latency, requests)
  local totals = {}
  local wrong_total, failed_total = 0, 0
  for _, thread in ipairs(threads) do
    local per_kind = thread:get("answered")
    for kind, count in pairs(per_kind) do totals[kind] = (totals[kind] or 0) + count end
    wrong_total = wrong_total + thread:get("wrong")
    failed_total = failed_total + thread:get("failed")
  end
  local seconds = summary.duration / 1e6
  local right = 0
  for _, kind in ipairs(kinds) do
    right = right + totals[kind]
    io.write(string.format("modify %s: %d right answers (%.1f/s)\n", kind, totals[kind],
                           totals[kind] / seconds))
  end
  io.write(string.format("modify answers checked: %d right, %d wrong, %d failed\n", right,
                         wrong_total, failed_total))
  io.write(string.format("modify right answers per second: %.1f\n", right / seconds))
  io.write(string.format("modify latency: median %.1f ms, 99%% %.1f ms, max %.1f ms\n",
                         latency:percentile(50) / 1000, latency:percentile(99) / 1000,
                         latency.max / 1000))
end
