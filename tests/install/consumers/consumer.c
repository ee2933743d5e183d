/* A program built against the installed liblexiform: compiles a word list,
 * checks words in the dictionary it made and asks for suggestions. Exits 0
 * when every answer is the expected one.
 *   consumer LIST DICTIONARY */
#include <lexiform.h>
#include <stdio.h>
#include <string.h>

/* Mismatches are counted instead of ending the run, so one run reports as many as it can; a
   nonzero count makes main return 1. */
static int failures = 0;

static void expect(int got, int want, const char *what) {
  if (got != want) {
    fprintf(stderr, "consumer: %s: got %d, want %d (%s)\n", what, got, want,
            lexiform_strerror(got));
    ++failures;
  }
}

static long last_count = 0;
/* Here context is main's calls counter, and the latest progress figure is kept so main can compare
   it with the final total. */
static int count_words(void *context, long words) {
  ++*(int *)context;
  last_count = words;
  return 0;
}

int main(int argc, char **argv) {
  char reason[256] = "";
  int calls = 0;
  long words = 0;
  lexiform_dictionary *d = NULL;
  lexiform_suggestions *s = NULL;
  /* Words are UTF-8 bytes. The last literal is split before its d because a hex escape takes every
     hex digit after it, and \xB8d would be one oversized character. */
  static const struct { const char *word; int found; } cases[] = {
      {"about", 1}, {"About", 1}, {"ABOUT", 1}, {"caf\xC3\xA9", 1},
      {"\xC3\x89lan", 1}, {"aboutt", 0}, {"sm\xC3\xB8rbr\xC3\xB8" "d", 0},
  };
  size_t i;
  int n;

  if (argc != 3) return 2;
  if (strcmp(lexiform_version(), LEXIFORM_VERSION_STRING) != 0) {
    fprintf(stderr, "consumer: library %s, header %s\n", lexiform_version(),
            LEXIFORM_VERSION_STRING);
    ++failures;
  }
  expect(lexiform_compile(argv[1], argv[2], count_words, &calls, &words, reason, sizeof reason),
         0, "lexiform_compile");
  /* Progress must be reported at least once and may not run past the total. */
  if (calls == 0 || last_count > words) {
    fprintf(stderr, "consumer: %d progress calls, the last at %ld of %ld\n", calls, last_count,
            words);
    ++failures;
  }
  expect(lexiform_open(argv[2], &d), 0, "lexiform_open");
  /* Everything below needs the handle, so the run fails here even if the open returned 0. */
  if (d == NULL) return 1;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    expect(lexiform_check(d, cases[i].word, strlen(cases[i].word)), cases[i].found,
           cases[i].word);
  }
  n = lexiform_suggest(d, "abuot", 5, 10, &s);
  /* Testing n first keeps lexiform_suggestion from being called when there is no suggestion or n
     is a negative error code. */
  if (n < 1 || strcmp(lexiform_suggestion(s, 0), "about") != 0) {
    fprintf(stderr, "consumer: suggestions for abuot: %d, first %s\n", n,
            n > 0 ? lexiform_suggestion(s, 0) : "none");
    ++failures;
  }
  lexiform_suggestions_free(s);
  lexiform_close(d);
  /* Reuses d, so it has to follow lexiform_close. */
  expect(lexiform_open("no such dictionary", &d), LEXIFORM_EOPEN, "a missing dictionary");
  printf("consumer: %ld words compiled, %d progress calls, %d failures\n", words, calls, failures);
  return failures == 0 ? 0 : 1;
}
