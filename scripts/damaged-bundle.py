#!/usr/bin/env python3
"""Starts the game once for each file of a bundle left out, emptied and cut in half, and prints what became of it.

The files inside game.wad count as files of their own: each case rebuilds the archive with that one entry changed
(its checksum matches the changed bytes, so the game's loaders, not the archive's check, meet the damage). Every case
runs headless, in a copy of the bundle made of hard links, with a fresh user folder, under a time limit, playing
a replay (by default the sample drive, which reaches the town). The intact bundle plays first and must play cleanly.
Pictures, shaders and music streams, many files to one reader each, are damaged a folder at a time (--together).

Outcomes:
  runs on      status 0 (the first line the game logged, if any, is shown)
  clear stop   a non-zero status after exactly one line on stderr, which names the damaged file
  noisy stop   a non-zero status after several lines, none, or one that does not name the damaged file
  CRASH        killed by a signal
  SANITIZER    an address, leak or undefined-behaviour report
  HANG         the time limit passed
  not run      the damaged copy could not be made

  scripts/damaged-bundle.py --game build/asan/halden --bundle build/asan/bundle [--only REGEX] [--jobs 2]

The status is 1 when any case crashed, hung, drew a sanitizer report or could not be run.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ARCHIVE_NAME = "game.wad"
ARCHIVE_PREFIX = ARCHIVE_NAME + ":"
DAMAGES = ("missing", "empty", "half")
CONTROL = "intact"  # The undamaged bundle, run first: the replay must reach the town through it without a word.

# The archive's layout, as the game's reader expects it.
WAD_CODE = 0x50574144
WAD_VERSION = 1
WAD_SECTOR_SIZE = 2048
WAD_PAIR_SIZE = 8
WAD_ENTRY_SIZE = 48
WAD_SCRAMBLE_KEY = (0x5C, 0xB3)
WAD_INTEGRITY_CONSTANT = 0x48A1DE27
CRC_FULL = 0xFFFFFFFF

# Start-up notices that tell how the machine is set up, which language it prefers and how the account service's first
# screen loads; they are no faults.
NOTICES = re.compile(
    r"^(\*NOT\* RETINA DISPLAY|Desktop keyring: .*|WARNING: halHttpInit not implemented\.|used: \d+ free: \d+ total: \d+"
    r"| *(Entered|Exited) Source/Tavira/.*|language:[a-z]* locale:[A-Za-z]*|Create spinner|LANGUAGE .{0,2})$")
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")
# The software GL driver and the font configuration library keep blocks that they free only in calls the game does not
# make at exit; the game's own leaks still count.
LEAK_SUPPRESSIONS = "leak:swrast_dri.so\nleak:libgallium\nleak:libGLX_mesa\nleak:libEGL_mesa\nleak:libfontconfig\n"
FAULTS = ("CRASH", "SANITIZER", "HANG")
NOT_RUN = "not run"  # The case could not be set up.


def scramble(data: bytes) -> bytes:
    """XORs each byte with the key for its position; the archive is written from position 0."""
    out = bytearray(data)
    for parity, key in enumerate(WAD_SCRAMBLE_KEY):
        out[parity::2] = out[parity::2].translate(bytes(b ^ key for b in range(256)))
    return bytes(out)


def path_hash(path: str) -> int:
    # The game's CRC starts full and is not inverted at the end.
    return zlib.crc32(path.lower().encode()) ^ CRC_FULL


def entry_checksum(data: bytes) -> int:
    # The register starts at zero here, which zlib expresses as a start of all ones.
    return zlib.crc32(data, CRC_FULL) ^ CRC_FULL ^ WAD_INTEGRITY_CONSTANT


def read_archive(path: Path) -> dict:
    """Returns the entries of a scrambled archive as {name: bytes}."""
    data = scramble(path.read_bytes())
    code, _, _ = struct.unpack_from("<III", data, 0)
    if code != WAD_CODE:
        sys.exit(f"{path}: not an archive")
    position = WAD_SECTOR_SIZE
    (pairs,) = struct.unpack_from("<I", data, position)
    position += 4 + pairs * WAD_PAIR_SIZE
    (count,) = struct.unpack_from("<I", data, position)
    position += 4
    records = []
    for _ in range(count):
        _, _, _, _, offset, size = struct.unpack_from("<IIIIQQ", data, position)
        records.append((offset, size))
        position += WAD_ENTRY_SIZE
    (name_size,) = struct.unpack_from("<I", data, position)
    position += 4
    names = data[position : position + name_size].split(b"\0")[:count]
    return {name.decode(): data[offset : offset + size] for name, (offset, size) in zip(names, records)}


def build_archive(entries: dict) -> bytes:
    """Lays the entries out the way the sample bundle's archive is written, sorted by their path hashes."""
    ordered = sorted(entries.items(), key=lambda item: path_hash(item[0]))
    names = b"".join(name.encode() + b"\0" for name, _ in ordered)
    header = struct.pack("<III", WAD_CODE, 0, WAD_VERSION).ljust(WAD_SECTOR_SIZE, b"\0") + struct.pack("<I", 0)
    table_size = 4 + len(ordered) * WAD_ENTRY_SIZE + 4 + len(names)
    offset = len(header) + table_size
    table = [struct.pack("<I", len(ordered))]
    for name, data in ordered:
        table.append(struct.pack("<I8xIQQ16x", path_hash(name), entry_checksum(data), offset, len(data)))
        offset += len(data)
    table.append(struct.pack("<I", len(names)) + names)
    return scramble(header + b"".join(table) + b"".join(data for _, data in ordered))


def damaged(data: bytes, damage: str):
    """The bytes a damaged file holds, or None when it is left out."""
    return {CONTROL: data, "missing": None, "empty": b"", "half": data[: len(data) // 2]}[damage]


def copy_bundle(source: Path, target: Path, skip: set):
    """Mirrors the bundle's folders and hard-links its files, all but those in `skip`."""
    for folder, _, files in os.walk(source):
        relative = Path(folder).relative_to(source)
        (target / relative).mkdir(parents=True, exist_ok=True)
        for name in files:
            path = (relative / name).as_posix()
            if path not in skip:
                try:
                    os.link(Path(folder) / name, target / relative / name)
                except OSError:
                    shutil.copy2(Path(folder) / name, target / relative / name)


def prepare_case(args, archive: dict, files: list, damage: str, case_dir: Path):
    shutil.rmtree(case_dir, ignore_errors=True)
    bundle = case_dir / "bundle"
    inner = [file[len(ARCHIVE_PREFIX) :] for file in files if file.startswith(ARCHIVE_PREFIX)]
    loose = [file for file in files if not file.startswith(ARCHIVE_PREFIX)]
    copy_bundle(args.bundle, bundle, set(loose) | ({ARCHIVE_NAME} if inner else set()))
    for file in loose:
        changed = damaged((args.bundle / file).read_bytes(), damage)
        if changed is not None:
            (bundle / file).write_bytes(changed)
    if inner:
        entries = dict(archive)
        for name in inner:
            changed = damaged(entries.pop(name), damage)
            if changed is not None:
                entries[name] = changed
        (bundle / ARCHIVE_NAME).write_bytes(build_archive(entries))
    (case_dir / "user").mkdir()
    return bundle


def signal_name(number: int) -> str:
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"signal {number}"


def base_name(file: str) -> str:
    return file[len(ARCHIVE_PREFIX) :].rpartition("/")[2] if file.startswith(ARCHIVE_PREFIX) else file.rpartition("/")[2]


def names_damaged_file(line: str, files: list) -> bool:
    """Whether the line names one of the damaged files; the game writes some paths with backslashes, and the control
    run damages nothing, so anything it says counts."""
    if not files:
        return True
    said = line.replace("\\", "/").lower()
    return any(base_name(file).lower() in said for file in files)


def classify(status, stderr: str, timed_out: bool, files: list):
    lines = [line for line in stderr.splitlines() if line.strip() and not NOTICES.match(line)]
    first = lines[0] if lines else ""
    if timed_out:
        return "HANG", first
    if SANITIZER_REPORT.search(stderr):
        report = next((line for line in lines if SANITIZER_REPORT.search(line)), first)
        return "SANITIZER", report
    if status < 0 or status >= 128:
        return "CRASH", f"{signal_name(-status if status < 0 else status - 128)}; {first}"
    if status == 0:
        return "runs on", first
    return ("clear stop" if len(lines) == 1 and names_damaged_file(first, files) else "noisy stop"), first


def safe_name(label: str) -> str:
    return re.sub(r"[^A-Za-z0-9.]+", "_", label).strip("_")


def run_case(args, archive: dict, index: int, unit, damage: str):
    case_dir = args.work / f"case{index}"
    try:
        return play_case(args, archive, case_dir, unit, damage)
    finally:
        shutil.rmtree(case_dir, ignore_errors=True)


def play_case(args, archive: dict, case_dir: Path, unit, damage: str):
    label, files = unit
    bundle = prepare_case(args, archive, files, damage, case_dir)
    environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null",
                       ASAN_OPTIONS="intercept_tls_get_addr=0", UBSAN_OPTIONS="print_stacktrace=1",
                       LSAN_OPTIONS=f"suppressions={args.work / 'leaks.supp'}:print_suppressions=0")
    command = [str(args.game), "--headless", "--bundle", str(bundle), "--user-dir", str(case_dir / "user"),
               "--frames", str(args.frames)]
    if args.replay:
        command += ["--replay", str(args.replay)]
    if damage == CONTROL or args.pictures:
        # Drawn for real, so that the last frame shows where the replay led.
        command += ["--screenshot", str(args.work / "pictures" / f"{safe_name(label)}.{damage}.png")]
    else:
        environment["GALLIUM_NOOP"] = "1"
        # With its own thread, the driver that draws nothing crashes when a buffer is mapped.
        environment["GALLIUM_THREAD"] = "0"
    timed_out = False
    with subprocess.Popen(command, cwd=case_dir, env=environment, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, errors="replace", start_new_session=True) as game:
        try:
            _, stderr = game.communicate(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(game.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass  # It ended on its own just now; it still took too long.
            _, stderr = game.communicate()
            timed_out = True
    outcome, line = classify(game.returncode, stderr, timed_out, files)
    (args.work / "logs" / f"{safe_name(label)}.{damage}.log").write_text(stderr)
    return outcome, line


def list_files(bundle: Path, archive: dict):
    loose = sorted(path.relative_to(bundle).as_posix() for path in bundle.rglob("*") if path.is_file())
    return loose + [ARCHIVE_PREFIX + name for name in sorted(archive)]


def group_files(files: list, together: str):
    """Units of damage: single files, and the files that match `together`, a folder and a kind at a time. Numbered
    folders count as one, and a folder with one such file joins its neighbours."""

    def kind(file):
        prefix = ARCHIVE_PREFIX if file.startswith(ARCHIVE_PREFIX) else ""
        folder, _, name = file[len(prefix) :].rpartition("/")
        return prefix, re.sub(r"\d+", "#", folder), name.rpartition(".")[2].lower()

    grouped = [file for file in files if together and re.search(together, file, re.IGNORECASE)]
    sizes = {}
    for file in grouped:
        sizes[kind(file)] = sizes.get(kind(file), 0) + 1
    units = {}
    for file in files:
        label = file
        if file in grouped:
            prefix, folder, extension = kind(file)
            if sizes[(prefix, folder, extension)] == 1 and "/" in folder:
                folder = folder.rpartition("/")[0] + "/*"
            label = f"{prefix}{folder + '/' if folder else ''}*.{extension}"
        units.setdefault(label, []).append(file)
    return [(label if len(members) == 1 else f"{label} ({len(members)})", members)
            for label, members in units.items()]


def print_table(labels, damages, results, out):
    width = max(len(label) for label in labels)
    out.write(f"{'file':<{width}}  " + "  ".join(f"{damage:<12}" for damage in damages) + "\n")
    for label in labels:
        cells = "  ".join(f"{results[(label, damage)][0]:<12}" for damage in damages)
        out.write(f"{label:<{width}}  {cells}\n")
    out.write("\nWhat the game said first, where it said anything:\n")
    for label in labels:
        for damage in damages:
            outcome, line = results[(label, damage)]
            if line:
                out.write(f"  {label} {damage}: {outcome}: {line}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", type=Path, required=True, help="the game's executable")
    parser.add_argument("--bundle", type=Path, required=True, help="the bundle to damage (it is not changed)")
    parser.add_argument("--work", type=Path, help="where the cases run (default: a folder beside the bundle)")
    parser.add_argument("--replay", type=Path, default=ROOT / "sample/replays/drive.replay",
                        help="the input for every run (default: the sample drive, which walks into the town)")
    parser.add_argument("--frames", type=int, default=330, help="frames in each run")
    parser.add_argument("--timeout", type=float, default=120, help="seconds before a run counts as hung")
    parser.add_argument("--jobs", type=int, default=2, choices=(1, 2), help="runs at once")
    parser.add_argument("--only", default="", help="a regular expression that picks the files")
    parser.add_argument("--together", default=r"^(?!Tavira/).*\.(png|pvr|mp3|glsl)$",
                        help="a regular expression for files of one reader that are damaged a folder at a time")
    parser.add_argument("--damage", default=",".join(DAMAGES), help="comma-separated: missing, empty, half")
    parser.add_argument("--pictures", action="store_true",
                        help="draw every run for real and keep its last frame (slower)")
    parser.add_argument("--table", type=Path, help="also write the table to this file")
    args = parser.parse_args()
    args.game = args.game.resolve()
    args.bundle = args.bundle.resolve()
    args.work = (args.work or args.bundle.parent / "damaged-bundle").resolve()
    damages = [damage for damage in args.damage.split(",") if damage]
    if not set(damages) <= set(DAMAGES):
        parser.error(f"unknown damage in {args.damage}")

    archive = read_archive(args.bundle / ARCHIVE_NAME) if (args.bundle / ARCHIVE_NAME).is_file() else {}
    files = [file for file in list_files(args.bundle, archive) if re.search(args.only, file)]
    if not files:
        parser.error(f"no file of {args.bundle} matches {args.only!r}")
    units = group_files(files, args.together)
    args.work.mkdir(parents=True, exist_ok=True)
    (args.work / "leaks.supp").write_text(LEAK_SUPPRESSIONS)
    (args.work / "logs").mkdir(exist_ok=True)
    (args.work / "pictures").mkdir(exist_ok=True)

    outcome, line = run_case(args, archive, 0, ("bundle", []), CONTROL)
    if outcome != "runs on" or line:
        sys.exit(f"The intact bundle does not play cleanly ({outcome}: {line}); see {args.work / 'logs'}")
    print(f"The intact bundle plays cleanly; its last frame is in {args.work / 'pictures'}", file=sys.stderr)

    cases = [(unit, damage) for unit in units for damage in damages]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(run_case, args, archive, index, *case): case for index, case in enumerate(cases, 1)}
        for future in concurrent.futures.as_completed(futures):
            (label, _), damage = futures[future]
            try:
                results[(label, damage)] = future.result()
            except Exception as error:  # Whatever stopped the case from being set up or judged.
                results[(label, damage)] = (NOT_RUN, f"{type(error).__name__}: {error}")
            print(f"[{len(results)}/{len(cases)}] {label} {damage}: {results[(label, damage)][0]}", file=sys.stderr,
                  flush=True)

    labels = [label for label, _ in units]
    print_table(labels, damages, results, sys.stdout)
    if args.table:
        with open(args.table, "w") as out:
            print_table(labels, damages, results, out)
    return 1 if any(outcome in FAULTS or outcome == NOT_RUN for outcome, _ in results.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
