# The soak's verdict on the samples tests/soak/soak.sh writes; what it judges,
# its bounds and why: tests/soak/README.md.
#
# awk -v warmup=SECONDS -f verdict.awk SAMPLES: exit status 0 when passed.
# With -v only=warm_actions it prints the actions done when the warm-up
# ended (nothing while it lasts); with -v only=bounds, its bounds.

# The bounds, here alone (soak.sh asks for them with only=bounds).
BEGIN {
  per_action = 100    # bytes of memory an action, by the fitted slope
  step_bound = 4096   # KB, the one step allowed
  handle_bound = 10   # handles, registry keys and images, growth
  min_actions = 300   # actions after the warm-up needed for a verdict
}

{ t[NR] = $1; x[NR] = $2; rss[NR] = $3; dirty[NR] = $4; handles[NR] = $6; keys[NR] = $7; saves[NR] = $8; images[NR] = $9 }

# A 3x3 determinant, row by row, for Cramer's rule below.
function det3(a11, a12, a13, a21, a22, a23, a31, a32, a33) {
  return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31)
}

# Least squares of y = c + s * x + h * (i >= k) over samples from..to,
# for the step k giving the smallest residual (k = 0: no step). Sets
# best_slope (KB an action), best_step (KB), best_step_at (sample index).
function fit_slope_and_step(y, from, to,    k, i, n, sx, sy, sxx, sxy, nk, sxk, syk, d, c, s, h, r, e, best, xi, yi) {
  best = -1
  # Measured from the first sample, so the sums stay small.
  for (k = 0; k <= to; k++) {
    if (k != 0 && k <= from) continue
    n = sx = sy = sxx = sxy = nk = sxk = syk = 0
    for (i = from; i <= to; i++) {
      xi = x[i] - x[from]; yi = y[i] - y[from]
      n++; sx += xi; sy += yi; sxx += xi * xi; sxy += xi * yi
      if (k && i >= k) { nk++; sxk += xi; syk += yi }
    }
    if (k == 0) {
      d = n * sxx - sx * sx
      if (d == 0) continue
      s = (n * sxy - sx * sy) / d; c = (sy - s * sx) / n; h = 0
    } else {
      d = det3(n, sx, nk, sx, sxx, sxk, nk, sxk, nk)
      if (d == 0) continue
      c = det3(sy, sx, nk, sxy, sxx, sxk, syk, sxk, nk) / d
      s = det3(n, sy, nk, sx, sxy, sxk, nk, syk, nk) / d
      h = det3(n, sx, sy, sx, sxx, sxy, nk, sxk, syk) / d
    }
    r = 0
    for (i = from; i <= to; i++) {
      e = (y[i] - y[from]) - c - s * (x[i] - x[from]) - (k && i >= k ? h : 0)
      r += e * e
    }
    # A step must lower the residual clearly to be preferred to none.
    if (best < 0 || r < best - 1e-6 * (1 + best)) { best = r; best_slope = s; best_step = h; best_step_at = k }
  }
}

function row(label, i) {
  printf "soak: %-5s rss %d KB, private dirty %d KB, %d handles, %d keys after %d saves, %d images\n", \
         label, rss[i], dirty[i], handles[i], keys[i], saves[i], images[i]
}

# held[] = for each sample, the least of it and every later one.
function hold_floor(y,    i) {
  held[NR] = y[NR]
  for (i = NR - 1; i >= 1; i--) held[i] = y[i] < held[i + 1] ? y[i] : held[i + 1]
}

# judged = 0: the figures are printed, not held against their bounds.
function judge_memory(name, y, judged,    bytes, late_bytes, verdict, step_text, i, half, peak, peak_at) {
  hold_floor(y)
  peak = 0
  for (i = base; i <= NR; i++) if (y[i] - held[i] > peak) { peak = y[i] - held[i]; peak_at = i }
  fit_slope_and_step(held, base, NR)
  bytes = best_slope * 1024
  verdict = "ok"
  step_text = ""
  if (best_step_at && (best_step >= 64 || best_step <= -64)) {
    step_text = sprintf(", one step of %+d KB at %.0f s", best_step, t[best_step_at])
    if (best_step > step_bound) { verdict = "BEYOND"; step_text = step_text " (bound " step_bound " KB)" }
  }
  if (peak >= 64) step_text = step_text sprintf(", a passing peak of %d KB at %.0f s", peak, t[peak_at])
  # The same fit over the last half of the actions: a leak is beyond the
  # bound in both, growth that settles over the first awards only in the first.
  half = 0
  for (i = base; i <= NR; i++) if (2 * (x[i] - x[base]) >= x[NR] - x[base]) { half = i; break }
  late_bytes = bytes
  if (half && NR - half >= 2) { fit_slope_and_step(held, half, NR); late_bytes = best_slope * 1024 }
  if ((bytes < late_bytes ? bytes : late_bytes) > per_action) verdict = "BEYOND"
  if (!judged) verdict = "(shown, not judged)"
  else if (verdict == "BEYOND") ok = 0
  printf "soak: growth an action after warm-up: %-5s %7.1f bytes, %.1f over the last half (bound %d)%s %s\n", \
         name, bytes, late_bytes, per_action, step_text, verdict
}

function judge_count(name, values_grow, bound,    verdict) {
  verdict = values_grow > bound ? "BEYOND" : "ok"
  if (values_grow > bound) ok = 0
  printf "soak: most growth after warm-up: %-7s %6d (bound %d) %s\n", name, values_grow, bound, verdict
}

END {
  if (only == "bounds") { print per_action, step_bound, handle_bound, min_actions; exit 0 }
  # The warm-up ends at the first sample past its seconds that follows an
  # award through the Save dialog (README.md says why).
  base = 0
  for (i = 1; i <= NR; i++) if (t[i] >= warmup && saves[i] >= 1) { base = i; break }
  # tests/soak/soak.sh asks how many actions the warm-up took, to count those
  # after it while the run goes on.
  if (only == "warm_actions") { if (base) print x[base]; exit 0 }
  if (base == 0) { print "soak: FAILED: no award came through the Save dialog, and the warm-up lasts until the first"; exit 1 }
  if (NR - base < 2) { print "soak: FAILED: fewer than three samples after the warm-up"; exit 1 }
  printf "soak: %d actions in %.1f min, %d of them after the warm-up (%.0f s)\n", x[NR], t[NR] / 60, x[NR] - x[base], t[base]
  row("start", 1); row("warm", base); row("end", NR)
  ok = 1
  # Private dirty is what a leak fills; Rss, shown beside, also counts file
  # pages read in as code paths first run.
  judge_memory("rss", rss, 0)
  judge_memory("dirty", dirty, 1)
  worst_handles = worst_keys = worst_images = 0
  for (i = base; i <= NR; i++) {
    if (handles[i] - handles[base] > worst_handles) worst_handles = handles[i] - handles[base]
    # Wine's Save dialog keeps a registry key open per confirmed save.
    k = (keys[i] - keys[base]) - (saves[i] - saves[base])
    if (k > worst_keys) worst_keys = k
    if (images[i] - images[base] > worst_images) worst_images = images[i] - images[base]
  }
  judge_count("handles", worst_handles, handle_bound)
  judge_count("keys", worst_keys, handle_bound)
  judge_count("images", worst_images, handle_bound)
  if (!ok) { print "soak: FAILED: growth beyond the bounds"; exit 1 }
  if (x[NR] - x[base] < min_actions) {
    printf "soak: FAILED: only %d actions after the warm-up, %d needed to tell a leak\n", x[NR] - x[base], min_actions
    exit 1
  }
  print "soak: PASSED"
}
