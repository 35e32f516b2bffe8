"""Times the optimised Linux library against two general rasterisers. Started by scripts/bench."""
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

import growth_jobs

QUICK = '--quick' in sys.argv
RUNS = 1 if QUICK else 7
WORK = Path('build/bench')
GS = ['gs', '-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-r600', '-sPAPERSIZE=letter', '-dFIXEDMEDIA']
LOSSLESS = ['-dAutoFilterColorImages=false', '-dColorImageFilter=/FlateEncode', '-dAutoRotatePages=/None']

# Title, source, its Count, its Angle.
PAGES = [
    ('30 pages of dense text', 'text', 30, 0),
    ('3,000 curved fills and strokes', 'curves', 3000, 0),
    ('40,000 rectangles, each of its own colour', 'rectangles', 40000, 0),
    ('one polygon of 20,000 random points, even-odd', 'polygon', 20000, 0),
    ('photograph of 2100 x 2100, upright', 'photograph', 2100, 0),
    ('the same, turned by 90 degrees', 'photograph', 2100, 90),
]
GROWTH = [growth_jobs.colours, growth_jobs.glyphs, growth_jobs.fonts, growth_jobs.clips, growth_jobs.image_blocks,
          growth_jobs.pattern_fills, growth_jobs.pattern_strips]


def scaled(count):
    return count // 30 if QUICK else count


def run(command):
    """Milliseconds of one whole process; anything on its stderr is a failure."""
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    if b'VeskRP' in done.stderr:
        sys.exit(done.stderr.decode())
    return 1000 * (time.perf_counter() - start)


def medians(*commands):
    """The commands take turns, so that all of them see the same load on the machine."""
    return [statistics.median(times) for times in zip(*([run(command) for command in commands] for _ in range(RUNS)))]


def peak_megabytes(command):
    run(['time', '-f%M', '-o', WORK / 'peak', *command])
    return int((WORK / 'peak').read_text()) / 1024


def ours(job):
    return ['build/linux/bench/bench_host', 'build/linux/callback/VeskRP.so', job]


def written(name, data):
    (WORK / name).write_bytes(data)
    return WORK / name


def against_peers():
    print('| Letter pages | VeskRP | mutool | gs | against the faster | peak memory |\n|---|--:|--:|--:|--:|--:|')
    for title, source, count, angle in PAGES:
        pdf, job = (WORK / f'{source}-{angle}.{ending}' for ending in ('pdf', 'pxl'))
        run([*GS, '-sDEVICE=pdfwrite', *LOSSLESS, f'-dCount={scaled(count)}', f'-dAngle={angle}', '-o', pdf,
             f'bench/pages/{source}.ps'])
        run([*GS, '-sDEVICE=pxlcolor', '-o', job, pdf])
        own, mutool, gs = medians(
            ours(job), ['mutool', 'draw', '-r600', '-A0', '-N', '-B256', '-crgb', '-Fppm', '-o', os.devnull, pdf],
            [*GS, '-sDEVICE=ppmraw', '-o', os.devnull, pdf])
        print(f'| {title} | {own:.0f} ms | {mutool:.0f} ms | {gs:.0f} ms | {own / min(mutool, gs):.2f} | '
              f'{peak_megabytes(ours(job)):.0f} MB |', flush=True)


def growth():
    few, many = scaled(20000), scaled(200000)
    print(f'\n| Small objects | {few:,} | {many:,} | ratio |\n|---|--:|--:|--:|')
    for make in GROWTH:
        name = make.__name__
        short, long = medians(ours(written(f'{name}-few.pxl', make(few))), ours(written(f'{name}-many.pxl', make(many))))
        print(f'| {name.replace("_", " ")} | {short:.0f} ms | {long:.0f} ms | {long / short:.1f} |', flush=True)
    pages = scaled(30)
    solid, pattern = medians(ours(written('solid.pxl', growth_jobs.solid_pages(pages))),
                             ours(written('pattern.pxl', growth_jobs.pattern_pages(pages))))
    print(f'\nPages filled with a pattern take {pattern / solid:.1f} times as long as solid ones '
          f'({pattern:.0f} ms against {solid:.0f} ms for {pages}).')
    solid, pattern = medians(ours(written('solid_strips.pxl', growth_jobs.solid_strips(many))),
                             ours(written('pattern_strips.pxl', growth_jobs.pattern_strips(many))))
    print(f'Strips with tiles of their own take {pattern / solid:.1f} times as long as solid ones '
          f'({pattern:.0f} ms against {solid:.0f} ms for {many // 200}).')


WORK.mkdir(exist_ok=True)
os.environ['VESK_SYSTEM_DIR'] = 'build/linux/bench'
against_peers()
growth()
