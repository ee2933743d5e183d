#!/usr/bin/env python3
"""Suggestion quality of spelling programs that speak the ispell pipe (-a).

Two sets of misspelled words with the words meant:
  typing: words of the list with one or two typing errors made by a model
          (a neighbouring key, a letter left out, doubled, put in, two letters
          swapped, a vowel for another), from a fixed seed;
  real:   the misspellings Debian's lintian has seen in package descriptions
          (/usr/share/lintian/data/spelling/corrections), where the word meant
          is in the list and the misspelling is not.
Each program gets every misspelling on a line of its own, after "^"; a word
scores top-1 when the word meant is its first suggestion and top-5 when it is
among the first five (compared without regard to case). Prints one line per
program and set: name, set, words, top-1, top-5, and the median seconds of
five runs, the programs taken in turn (one run for a program given @N).

Usage: spell_eval.py LIST NAME[@N]=COMMAND... (COMMAND split on spaces; with
@N only the first N words of each set, for a program too slow for all)
"""
import random
import statistics
import subprocess
import sys
import time

KEY_ROWS = ["qwertyuiop", "asdfghjkl", "zxcvbnm"]
VOWELS = "aeiou"
SEED = 26
TYPING_WORDS = 2000
LINTIAN = "/usr/share/lintian/data/spelling/corrections"
TIMED_RUNS = 5


def neighbours():
    pos = {}
    for row, keys in enumerate(KEY_ROWS):
        for i, k in enumerate(keys):
            pos[k] = (row, 4 * i + (0, 1, 3)[row])
    near = {}
    for a, (ra, xa) in pos.items():
        near[a] = [b for b, (rb, xb) in pos.items()
                   if b != a and ((ra == rb and abs(xa - xb) == 4) or (abs(ra - rb) == 1 and abs(xa - xb) <= 3))]
    return near


NEAR = neighbours()


def typo(word, rng):
    i = rng.randrange(len(word))
    kind = rng.random()
    c = word[i]
    if kind < 0.30 and c in NEAR:
        return word[:i] + rng.choice(NEAR[c]) + word[i + 1:]
    if kind < 0.50:
        return word[:i] + word[i + 1:]
    if kind < 0.62:
        return word[:i] + c + word[i:]
    if kind < 0.72 and c in NEAR:
        return word[:i] + rng.choice(NEAR[c]) + word[i:]
    if kind < 0.88 and i + 1 < len(word) and word[i] != word[i + 1]:
        return word[:i] + word[i + 1] + word[i] + word[i + 2:]
    if c in VOWELS:
        return word[:i] + rng.choice([v for v in VOWELS if v != c]) + word[i + 1:]
    return word[:i] + word[i + 1:]


def typing_set(words, known):
    rng = random.Random(SEED)
    plain = [w for w in words if len(w) >= 4 and w.isalpha() and w.islower() and w.isascii()]
    out = []
    while len(out) < TYPING_WORDS:
        meant = rng.choice(plain)
        wrong = typo(meant, rng)
        if rng.random() < 0.2:
            wrong = typo(wrong, rng)
        if wrong != meant and wrong.lower() not in known and wrong.isalpha():
            out.append((wrong, meant))
    return out


def real_set(known):
    out = []
    try:
        with open(LINTIAN, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or "||" not in line:
                    continue
                wrong, meant = line.strip().split("||", 1)
                if (meant.lower() in known and wrong.lower() not in known and wrong.isalpha()
                        and " " not in meant):
                    out.append((wrong, meant))
    except OSError:
        pass
    return out


def ask(command, wrongs):
    text = "".join("^" + w + "\n" for w in wrongs)
    start = time.monotonic()
    done = subprocess.run(command, input=text.encode(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seconds = time.monotonic() - start
    answers = []
    current = None
    for line in done.stdout.decode("utf-8", "replace").split("\n")[1:]:
        if line == "":
            answers.append(current or [])
            current = None
        elif line.startswith("&"):
            current = [s.strip() for s in line.split(":", 1)[1].split(",")]
        elif line.startswith("#") or line.startswith("*"):
            current = current or []
    return answers, seconds


def main():
    words = [w.strip() for w in open(sys.argv[1], encoding="utf-8") if w.strip()]
    known = {w.lower() for w in words}
    sets = [("typing", typing_set(words, known)), ("real", real_set(known))]
    jobs = []
    for spec in sys.argv[2:]:
        name, command = spec.split("=", 1)
        limit = None
        if "@" in name:
            name, limit = name.split("@", 1)
            limit = int(limit)
        for set_name, pairs in sets:
            pairs = pairs[:limit] if limit else pairs
            if pairs:
                jobs.append((name, set_name, command.split(), pairs, 1 if limit else TIMED_RUNS))
    # Each job is run TIMED_RUNS times, the jobs taken in turn, so that a
    # slow stretch of the machine falls on every program alike; a program
    # scored on part of the sets is too slow for that and is run once.
    answers = {}
    seconds = {}
    for run in range(TIMED_RUNS):
        for name, set_name, command, pairs, runs in jobs:
            if run >= runs:
                continue
            offered, took = ask(command, [w for w, _ in pairs])
            answers.setdefault((name, set_name), offered)
            seconds.setdefault((name, set_name), []).append(took)
    for name, set_name, command, pairs, runs in jobs:
        top1 = top5 = 0
        for (wrong, meant), offered in zip(pairs, answers[(name, set_name)]):
            offered = [o.lower() for o in offered]
            top1 += bool(offered) and offered[0] == meant.lower()
            top5 += meant.lower() in offered[:5]
        n = len(pairs)
        took = statistics.median(seconds[(name, set_name)])
        print(f"{name} {set_name} {n} {top1 / n:.3f} {top5 / n:.3f} {took:.2f}")


main()
