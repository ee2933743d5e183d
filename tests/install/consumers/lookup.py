"""Loads the installed liblexiform.so.0 through ctypes and looks words up.

    python3 lookup.py LIBRARY DICTIONARY
Exits 0 when every answer is the expected one."""
import ctypes
import sys

LEXIFORM_UTF8 = 0
LEXIFORM_CP437 = 1
LEXIFORM_WORD_BUFFER = 91


def main(library_path, dictionary_path):
    lib = ctypes.CDLL(library_path)
    lib.lexiform_version.restype = ctypes.c_char_p
    lib.lexiform_strerror.restype = ctypes.c_char_p
    lib.lexiform_strerror.argtypes = [ctypes.c_int]
    lib.lexiform_open_file.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p),
                                       ctypes.c_char_p, ctypes.c_size_t]
    lib.lexiform_check.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.lexiform_lookup.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t,
                                    ctypes.c_int]
    lib.lexiform_word_count.restype = ctypes.c_size_t
    lib.lexiform_word_count.argtypes = [ctypes.c_void_p]
    lib.lexiform_next_word.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_size_t),
                                       ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t,
                                       ctypes.POINTER(ctypes.c_size_t)]
    lib.lexiform_close.argtypes = [ctypes.c_void_p]

    failures = []
    handle = ctypes.c_void_p()
    reason = ctypes.create_string_buffer(256)
    code = lib.lexiform_open_file(dictionary_path.encode(), ctypes.byref(handle), reason,
                                  len(reason))
    if code != 0:
        print("lookup.py: cannot open %s: %s" % (dictionary_path, reason.value.decode()),
              file=sys.stderr)
        return 1

    def check(word):
        data = word.encode("utf-8")
        return lib.lexiform_check(handle, data, len(data))

    def lookup(word):
        data = word.encode("utf-8")
        return lib.lexiform_lookup(handle, data, len(data), LEXIFORM_UTF8)

    for word, found in [("about", 1), ("About", 1), ("café", 1), ("Élan", 1), ("élan", 1),
                        ("aboutt", 0), ("smørbrød", 0)]:
        if check(word) != found:
            failures.append("check(%r) is %d" % (word, check(word)))
    for word, found in [("about", 1), ("ABOUT", 1), ("café", 1), ("Élan", 0), ("aboutt", 0)]:
        if lookup(word) != found:
            failures.append("lookup(%r) is %d" % (word, lookup(word)))
    if check("x" * 31) >= 0:
        failures.append("a word of 31 letters is no error")

    # Every word walked is found again.
    cursor = ctypes.c_size_t(0)
    buffer = ctypes.create_string_buffer(LEXIFORM_WORD_BUFFER)
    length = ctypes.c_size_t(0)
    walked = 0
    while lib.lexiform_next_word(handle, ctypes.byref(cursor), LEXIFORM_UTF8, buffer,
                                 len(buffer), ctypes.byref(length)) == 1:
        walked += 1
        if lookup(buffer.value.decode("utf-8")) != 1:
            failures.append("the walked word %r is not found" % buffer.value)
    if walked != lib.lexiform_word_count(handle) or walked == 0:
        failures.append("%d words walked of %d" % (walked, lib.lexiform_word_count(handle)))
    lib.lexiform_close(handle)

    for failure in failures:
        print("lookup.py: " + failure, file=sys.stderr)
    print("lookup.py: liblexiform %s, %d words walked, %d failures"
          % (lib.lexiform_version().decode(), walked, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
