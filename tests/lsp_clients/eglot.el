;;; eglot.el --- the language server under Emacs's eglot (1.9), in batch
;; A main file and a file it includes are opened, the included file changes
;; in its buffer without being saved, and flymake gets new diagnostics for
;; both.  run.sh starts it: emacs --batch -q -l eglot.el (-q, not -Q:
;; -Q leaves out the system's packages, Debian's elpa-eglot among them).

(require 'eglot)
(require 'flymake)

(defvar orvex-binary (getenv "ORVEXASM"))
(defvar orvex-dir (file-name-as-directory (getenv "TEST_DIR")))
(defvar orvex-main (expand-file-name "main.asm" orvex-dir))
(defvar orvex-inc (expand-file-name "inc.asm" orvex-dir))

(defun orvex-fail (message &rest args)
  (princ (format "eglot: %s\n" (apply #'format message args)) #'external-debugging-output)
  (kill-emacs 1))

(with-temp-file orvex-main
  (insert ".EXTENDED\n.INCLUDE \"inc.asm\"\n\tLDL R1, 5\n\tJMP done\n"))
(with-temp-file orvex-inc (insert "done: NOP\n"))

;; The temp folder is no version-controlled project: it is one by itself.
(add-hook 'project-find-functions (lambda (_) (cons 'transient orvex-dir)))
(add-to-list 'eglot-server-programs `(asm-mode . (,orvex-binary "--lsp")))
;; flymake-no-changes-timeout stays a number: when it is nil, eglot keeps
;; what the server publishes until flymake asks again.
(setq eglot-send-changes-idle-time 0.05
      eglot-sync-connect 5)

(defvar orvex-main-buffer (find-file-noselect orvex-main))
(defvar orvex-inc-buffer (find-file-noselect orvex-inc))
;; eglot-ensure waits for a command loop that batch has not: start the server
;; as M-x eglot does; it manages every open buffer of the project and mode.
(with-current-buffer orvex-main-buffer
  (apply #'eglot (eglot--guess-contact)))

(defun orvex-rows (buffer)
  "The 0-based lines of BUFFER's flymake diagnostics, with their texts."
  (with-current-buffer buffer
    (mapcar (lambda (diagnostic)
              (cons (1- (line-number-at-pos (flymake-diagnostic-beg diagnostic)))
                    (flymake-diagnostic-text diagnostic)))
            (flymake-diagnostics))))

(defun orvex-wait (seconds predicate)
  "Process the server's output until PREDICATE holds, for at most SECONDS."
  (let ((end (+ (float-time) seconds)))
    (while (and (not (funcall predicate)) (< (float-time) end))
      ;; Idle timers do not fire in batch: send what they would.
      (dolist (buffer (list orvex-main-buffer orvex-inc-buffer))
        (with-current-buffer buffer
          (when (eglot-managed-p)
            (eglot--signal-textDocument/didChange)
            (unless (flymake-running-backends) (flymake-start)))))
      (accept-process-output nil 0.05))
    (funcall predicate)))

(unless (orvex-wait 10 (lambda () (with-current-buffer orvex-inc-buffer
                                    (and (eglot-managed-p) (flymake-reporting-backends)))))
  (orvex-fail "the server did not start for both files"))
(orvex-wait 1 (lambda () nil))
(unless (and (null (orvex-rows orvex-main-buffer)) (null (orvex-rows orvex-inc-buffer)))
  (orvex-fail "diagnostics for sound files: %S %S"
              (orvex-rows orvex-main-buffer) (orvex-rows orvex-inc-buffer)))

(with-current-buffer orvex-inc-buffer
  (erase-buffer)
  (insert "gone: NOP\n\tLDL R1, 300\n"))
(unless (orvex-wait 10 (lambda () (and (orvex-rows orvex-main-buffer)
                                       (orvex-rows orvex-inc-buffer))))
  (orvex-fail "no diagnostics after the change: %S %S"
              (orvex-rows orvex-main-buffer) (orvex-rows orvex-inc-buffer)))
(orvex-wait 0.5 (lambda () nil))
(let ((inc (orvex-rows orvex-inc-buffer))
      (main (orvex-rows orvex-main-buffer)))
  (unless (and (= (length inc) 1) (= (caar inc) 1))
    (orvex-fail "the included file: %S" inc))
  (unless (and (= (length main) 1) (= (caar main) 3))
    (orvex-fail "the main file: %S" main)))
(unless (equal (with-temp-buffer (insert-file-contents orvex-inc) (buffer-string))
               "done: NOP\n")
  (orvex-fail "the included file was written"))

(princ "eglot: both files got the unsaved change's diagnostics\n")
(with-current-buffer orvex-main-buffer
  (eglot-shutdown (eglot-current-server)))
(kill-emacs 0)
