-- wrk script of the bounded queue's test (bench/link-load.sh): every request posts a link command
-- "n GET /calc?CALC=1 HTTP/1.1" to /link/execute (n from 2001 on, apart from the gateway's
-- numbers), faster than the link answers them: 204 while the queue has room, 503 once it is full.

local thread_number = 0
local threads = {}

function setup(thread)
  thread_number = thread_number + 1
  thread:set("id", thread_number)
  table.insert(threads, thread)
end

function init(args)
  counter = 0
  accepted = 0
  refused = 0
  other = 0
end

function request()
  counter = counter + 1
  local n = 2001 + (id * 997 + counter) % 7000
  return wrk.format("POST", "/link/execute", {["Content-Type"] = "text/plain"},
                    n .. " GET /calc?CALC=" .. counter .. " HTTP/1.1")
end

function response(status, headers, body)
  if status == 204 then
    accepted = accepted + 1
  elseif status == 503 then
    refused = refused + 1
  else
    other = other + 1
  end
end

function done(summary, latency, requests)
  local accepted_total, refused_total, other_total = 0, 0, 0
  for _, thread in ipairs(threads) do
    accepted_total = accepted_total + thread:get("accepted")
    refused_total = refused_total + thread:get("refused")
    other_total = other_total + thread:get("other")
  end
  io.write(string.format("commands: %d queued (204), %d refused (503), %d other\n",
                         accepted_total, refused_total, other_total))
  io.write(string.format("queue: %.0f commands per second offered, latency max %.1f ms\n",
                         (accepted_total + refused_total + other_total) / (summary.duration / 1e6),
                         latency.max / 1000))
  io.write(string.format("socket errors: connect %d, read %d, write %d, timeout %d\n",
                         summary.errors.connect, summary.errors.read, summary.errors.write,
                         summary.errors.timeout))
end
