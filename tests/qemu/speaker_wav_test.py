"""speaker_wav.py on recordings made here: square-wave beeps of known frequency and
rhythm, at QEMU's sample rate, are found as they were written."""

import math
import os
import struct
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree
import speaker_wav  # noqa: E402

RATE = 44100

# name, tone (Hz), on (s), off (s), tones, silence before and after (s)
CASES = [
    ("kelvora's beep", 1193182 / 1193, 0.2, 0.2, 10, 5.0, 1.0),
    ("one divisor lower", 1193182 / 1194, 0.2, 0.2, 4, 0.5, 0.5),
    ("slow and long", 440.0, 0.5, 0.1, 3, 0.0, 0.3),
    ("short blips", 2000.0, 0.05, 0.35, 6, 1.0, 0.0),
]


def write_beeps(path, tone, on, off, tones, before, after):
    frames = []
    silence = lambda seconds: frames.extend([0] * round(seconds * RATE))  # noqa: E731
    silence(before)
    for n in range(tones):
        frames.extend(8000 if math.sin(2 * math.pi * tone * i / RATE) >= 0 else -8000
                      for i in range(round(on * RATE)))
        if n + 1 < tones:
            silence(off)
    silence(after)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<hh", x, x) for x in frames))


def near(got, want, within):
    return got is not None and abs(got - want) <= within


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, tone, on, off, tones, before, after in CASES:
            path = os.path.join(work, "beeps.wav")
            write_beeps(path, tone, on, off, tones, before, after)
            got = speaker_wav.analyse(path)
            sample = 1.5 / RATE
            # The figure is as fine as one sample over one tone's length.
            resolution = tone / (RATE * on)
            checks = [
                ("tones", got["tones"] == tones),
                ("frequency", near(got["frequency"], tone, resolution)),
                ("on", all(near(t, on, 1.0 / tone + sample) for t in got["on"])),
                ("off", all(near(t, off, 1.0 / tone + sample) for t in got["off"])),
                ("lead_in", near(got["lead_in"], before, 1.0 / tone + sample)),
                ("trailing", near(got["trailing"], after, 1.0 / tone + sample)),
            ]
            wrong = [what for what, ok in checks if not ok]
            print(f"{'FAIL' if wrong else 'ok  '} {name}: {got['tones']} tones at {got['frequency']:.3f} Hz"
                  + (f"; wrong: {', '.join(wrong)} in {got}" if wrong else ""))
            failures += bool(wrong)
        # Nothing but silence: no tone.
        write_beeps(path, 1000.0, 0.0, 0.0, 0, 1.0, 0.0)
        if speaker_wav.analyse(path)["tones"] != 0:
            print("FAIL silence: a tone was found")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
