"""Sound recipes for the baker's synthesiser: notes as [start beat, length in beats, pitch, velocity]."""


def chord_notes(start, length, names, vel=0.5):
    return [[start, length, n, vel] for n in names]


def music():
    # C - Am - F - G, three times, with a soft pad, a walking bass and a marimba tune.
    bars = [("C", ["C4", "E4", "G4"], "C3"), ("Am", ["A3", "C4", "E4"], "A2"),
            ("F", ["F3", "A3", "C4"], "F2"), ("G", ["G3", "B3", "D4"], "G2")]
    tunes = [
        ["E5", "G5", "C6", "G5", "A5", "E5", "C5", "E5", "F5", "A5", "C6", "A5", "G5", "D5", "B4", "D5"],
        ["G5", "E5", "D5", "C5", "C5", "E5", "A5", "G5", "A5", "F5", "E5", "C5", "D5", "G5", "F5", "D5"],
        ["E5", "D5", "C5", "E5", "E5", "C5", "A4", "C5", "C5", "F5", "A5", "F5", "G5", "B5", "D6", "B5"],
    ]
    pad, bass, tune = [], [], []
    beat = 0
    for rep in range(3):
        for k, (_, chord, root) in enumerate(bars):
            pad += chord_notes(beat, 3.8, chord, 0.5)
            bass += [[beat, 1.6, root, 0.8], [beat + 2, 1.6, root[:-1] + str(int(root[-1]) + 1), 0.5]]
            for j in range(4):
                note = tunes[rep][k * 4 + j]
                # the middle pass rests on every other beat so the loop breathes
                if rep == 1 and j % 2 == 1:
                    continue
                tune.append([beat + j, 0.9, note, 0.55 if j % 2 else 0.7])
            beat += 4
    return {"sample_rate": 44100, "bpm": 84, "peak": 0.55, "loop": True, "length_beats": beat,
            "voices": [{"instrument": "pad", "gain": 0.35, "notes": pad},
                       {"instrument": "bass", "gain": 0.45, "notes": bass},
                       {"instrument": "marimba", "gain": 0.6, "notes": tune}]}


def recipes():
    return {
        "click": {"sample_rate": 44100, "bpm": 120, "peak": 0.6,
                  "voices": [{"instrument": "click", "notes": [[0, 0.06, "E6"]]}]},
        "effect": {"sample_rate": 44100, "bpm": 120, "peak": 0.6,
                   "voices": [{"instrument": "pop", "notes": [[0, 0.32, "G5"]]}]},
        "success": {"sample_rate": 44100, "bpm": 150, "peak": 0.7,
                    "voices": [{"instrument": "marimba", "notes": [[0, 0.5, "C5"], [0.5, 0.5, "E5"], [1, 0.5, "G5"], [1.5, 1.5, "C6"]]},
                               {"instrument": "bell", "gain": 0.5, "notes": [[1.5, 2, "E5"], [1.5, 2, "G5"], [1.5, 2, "C6", 0.8]]}]},
        "failure": {"sample_rate": 44100, "bpm": 100, "peak": 0.6,
                    "voices": [{"instrument": "bell", "notes": [[0, 0.6, "G4"], [0.6, 0.6, "F#4"], [1.2, 0.6, "F4"], [1.8, 1.6, "E4"]]},
                               {"instrument": "pad", "gain": 0.5, "notes": [[1.8, 1.4, "C3"], [1.8, 1.4, "G3"]]}]},
        # Short answers to a child's touch; each under half a second, so they never crowd.
        "choose": {"sample_rate": 44100, "bpm": 240, "peak": 0.55,
                   "voices": [{"instrument": "marimba", "notes": [[0, 0.5, "A5"], [0.25, 0.6, "E6", 0.6]]}]},
        "drop": {"sample_rate": 44100, "bpm": 120, "peak": 0.6,
                 "voices": [{"instrument": "pop", "notes": [[0, 0.22, "C5"]]},
                            {"instrument": "pluck", "gain": 0.4, "notes": [[0.12, 0.4, "G5", 0.5]]}]},
        "clear": {"sample_rate": 44100, "bpm": 300, "peak": 0.55,
                  "voices": [{"instrument": "pluck", "notes": [[0, 0.5, "G5"], [0.5, 0.5, "E5"], [1, 0.5, "C5"], [1.5, 0.9, "G4"]]}]},
        "undo": {"sample_rate": 44100, "bpm": 240, "peak": 0.5,
                 "voices": [{"instrument": "marimba", "notes": [[0, 0.5, "E5"], [0.5, 0.8, "B4"]]}]},
        "hint": {"sample_rate": 44100, "bpm": 300, "peak": 0.55,
                 "voices": [{"instrument": "bell", "notes": [[0, 0.8, "C6", 0.6], [0.5, 0.8, "E6", 0.7], [1, 1.4, "G6", 0.8]]}]},
        "star": {"sample_rate": 44100, "bpm": 200, "peak": 0.6,
                 "voices": [{"instrument": "bell", "notes": [[0, 1.2, "G5"], [0, 1.2, "D6", 0.5]]},
                            {"instrument": "pop", "gain": 0.5, "notes": [[0, 0.3, "C6"]]}]},
        "music": music(),
    }
