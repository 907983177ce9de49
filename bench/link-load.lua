-- wrk script of the link's load test: every request asks for a calculation of its own,
-- A*B+C with A the thread, B and C counting, and every answer is checked: its page must show
-- the calculation that was sent (scalc) and its right result (x), each answer exactly once. The
-- requests sent and not answered when the run ends are those still in flight (at most one per
-- connection); any other is lost.

local thread_number = 0
local threads = {}

function setup(thread)
  thread_number = thread_number + 1
  thread:set("id", thread_number)
  table.insert(threads, thread)
end

function init(args)
  counter = 0
  answered = 0   -- responses of any kind
  pending = {}   -- calculations sent and not yet answered
  ok = 0         -- answers with the right page
  wrong = 0      -- a wrong result, an answer to nothing sent, or a second answer
  failed = 0     -- a status other than 200
end

function request()
  counter = counter + 1
  local a, b, c = id + 1, counter, counter % 977
  local calc = a .. "*" .. b .. "+" .. c
  pending[calc] = a * b + c
  return wrk.format("GET", "/calc?CALC=" .. a .. "*" .. b .. "%2B" .. c .. "&ID=" .. counter)
end

function response(status, headers, body)
  answered = answered + 1
  if status ~= 200 then
    failed = failed + 1
    return
  end
  local calc = body:match("<p>(.-)</p>")
  local x = body:match("x=([%d.E+-]+)")
  local expected = calc and pending[calc]
  if expected and x and tonumber(x) == expected then
    ok = ok + 1
  else
    wrong = wrong + 1
  end
  if calc then pending[calc] = nil end
end

function done(summary, latency, requests)
  local ok_total, wrong_total, failed_total = 0, 0, 0
  local sent_total, answered_total = 0, 0
  for _, thread in ipairs(threads) do
    sent_total = sent_total + thread:get("counter")
    answered_total = answered_total + thread:get("answered")
    ok_total = ok_total + thread:get("ok")
    wrong_total = wrong_total + thread:get("wrong")
    failed_total = failed_total + thread:get("failed")
  end
  local seconds = summary.duration / 1e6
  io.write(string.format("answers checked: %d right, %d wrong, %d failed\n",
                         ok_total, wrong_total, failed_total))
  io.write(string.format("right answers per second: %.0f\n", ok_total / seconds))
  io.write(string.format("requests sent %d, answered %d, in flight at the end %d\n", sent_total,
                         answered_total, sent_total - answered_total))
  io.write(string.format("socket errors: connect %d, read %d, write %d, timeout %d\n",
                         summary.errors.connect, summary.errors.read, summary.errors.write,
                         summary.errors.timeout))
end
