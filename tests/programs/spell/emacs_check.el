;;; emacs_check.el --- Emacs's ispell and flyspell driving lexiform-spell  -*- lexical-binding: t -*-
;; Run by emacs_check.cmake: emacs --batch -Q -l emacs_check.el, with the
;; program, the dictionary and a personal list named in the environment.
(require 'ispell)
(require 'flyspell)
(require 'cl-lib)

(setq ispell-program-name (getenv "LEXIFORM_SPELL"))
;; UTF-8 to and from the program, and the characters of words.
(setq ispell-local-dictionary-alist
      '(("lexiform" "[[:alpha:]]" "[^[:alpha:]]" "['’-]" t nil nil utf-8)))
(setq ispell-dictionary "lexiform")
(setq ispell-extra-args (list "-d" (getenv "LEXIFORM_TEST_DICTIONARY")))
(setq ispell-personal-dictionary (getenv "LEXIFORM_TEST_PERSONAL"))
(setq ispell-silently-savep t)

(defun lexiform-check-fail (format-string &rest args)
  (princ (concat "FAILED: " (apply #'format format-string args) "\n"))
  (kill-emacs 1))

;; flyspell marks exactly the misspelled words of a short text.
(with-temp-buffer
  (insert "The quick brown fox jumpd over teh lazy dog.\n"
          "A simple sentense, here: well-known café words.\n")
  (text-mode)
  (flyspell-mode 1)
  (flyspell-buffer)
  (let (marked)
    (dolist (overlay (overlays-in (point-min) (point-max)))
      (when (flyspell-overlay-p overlay)
        (push (buffer-substring-no-properties (overlay-start overlay) (overlay-end overlay)) marked)))
    (setq marked (sort marked #'string<))
    (unless (equal marked '("jumpd" "sentense" "teh"))
      (lexiform-check-fail "flyspell marked %S" marked))
    (princ (format "flyspell marked %S\n" marked))))

;; ispell-word offers the right first suggestion. Its own choice loop runs,
;; with the keys it reads scripted: 0 takes the first suggestion, which
;; ispell-word puts in the buffer; i puts the word in the personal list.
(defvar lexiform-check-keys nil)
(defvar lexiform-check-offered nil)
(advice-add 'ispell-command-loop :before
            (lambda (miss &rest _) (setq lexiform-check-offered miss)))
(setq ispell-highlight-p nil)
(defun lexiform-check-word (text point keys)
  ;; The choice loop shows the buffer in the selected window.
  (with-current-buffer (switch-to-buffer (generate-new-buffer "check"))
    (insert text)
    (text-mode)
    (goto-char point)
    (setq lexiform-check-keys keys)
    (cl-letf (((symbol-function 'read-key) (lambda (&rest _) (pop lexiform-check-keys))))
      (ispell-word))
    (buffer-string)))

(let ((result (lexiform-check-word "Say helo there" 6 '(?0))))
  (unless (equal (car lexiform-check-offered) "hello")
    (lexiform-check-fail "ispell offered %S" lexiform-check-offered))
  (unless (equal result "Say hello there")
    (lexiform-check-fail "ispell left %S" result))
  (princ (format "ispell offered %S\n" lexiform-check-offered)))

;; A word put in the personal list is accepted from then on and saved.
(lexiform-check-word "Say zorblat there" 6 '(?i))
(ispell-pdict-save t t)
;; A line checked after the save comes back only once the program has read
;; the save command before it; the word is accepted now.
(setq ispell-filter nil)
(ispell-send-string "^zorblat\n")
(while (progn (ispell-accept-output) (not (string= "" (car ispell-filter)))))
(unless (equal (nreverse (cdr ispell-filter)) '("*"))
  (lexiform-check-fail "the added word was answered %S" ispell-filter))
(let ((saved (with-temp-buffer
               (insert-file-contents (getenv "LEXIFORM_TEST_PERSONAL"))
               (buffer-string))))
  (unless (string-match-p "^zorblat$" saved)
    (lexiform-check-fail "personal list holds %S" saved)))
(princ "emacs check passed\n")
(kill-emacs 0)
