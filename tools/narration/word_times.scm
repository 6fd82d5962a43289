; Loaded into text2wave after the voice: records when each word is spoken, so the build can check that
; the narration names an object while the view is at that object's size.
;
; text2wave synthesises the text one utterance (about a sentence) at a time, and counts the samples it has
; written so far in totalnumsamples, at the output rate given with -F. A hook that runs before text2wave's
; own writer therefore knows where the current utterance starts in the finished file.
(define (tenfold_record_words utt)
  (let ((offset (/ totalnumsamples (parse-number frequency))))
    (mapcar
     (lambda (w)
       (format tenfold_word_fp "%s %f %f\n"
               (item.name w)
               (+ offset (item.feat w "R:SylStructure.daughter1.daughter1.segment_start"))
               (+ offset (item.feat w "word_end"))))
     (utt.relation.items utt 'Word)))
  utt)

(set! tenfold_word_fp (fopen tenfold_word_file "w"))
(set! tts_hooks (list utt.synth tenfold_record_words save_record_wave_fp))
