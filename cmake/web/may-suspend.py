#!/usr/bin/python3
# The functions of the web build's program that may be on the stack while it suspends, for
# Emscripten's ASYNCIFY_ONLY, one a line: read from the program linked without ASYNCIFY, with its
# names.
# Run: may-suspend.py PROGRAM.wasm LIST [WASM-DIS]
#
# ASYNCIFY by itself takes every indirect call, and every call through Emscripten's invoke_*
# (each call that may throw inside a try), as one that may suspend, and so instruments nearly
# the whole program: a third of the download. Here a call through invoke_* with the function's
# index given as a constant reaches that function alone; any other indirect call reaches every
# function of the table with its type. What reaches an import that suspends, directly or so,
# is listed. Whatever this script cannot read gives the list "*": everything instrumented.
#
# Two rules of the program's design narrow it, as a type alone reaches too far (a virtual
# destructor and a std::function<void()> take one type): no destructor waits, sleeps, shows a
# box or saves (one that ends a turn posts what comes after it), and the C and C++ libraries
# call back into the game only through std::function, whose call operators stay in the reckoning.
# A function that the rules leave out is never instrumented, whatever it calls.
import fnmatch
import re
import subprocess
import sys

# Emscripten's imports that suspend the program, and the calls of EM_ASYNC_JS (__asyncjs__*).
SUSPENDING = {'emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data',
              'emscripten_idb_load', 'emscripten_idb_store', 'emscripten_idb_delete',
              'emscripten_idb_exists', 'emscripten_idb_load_blob', 'emscripten_idb_store_blob',
              'SDL_Delay', 'emscripten_scan_registers', 'emscripten_lazy_load_code',
              'emscripten_fiber_swap', 'fd_sync', '__wasi_fd_sync', '_emval_await',
              '_dlopen_js'}
# What the optimised link makes beside the program's own functions, on the way between a call
# and the function that the table gives it: always instrumented.
GLUE = ['byn$*', 'dynCall_*', 'legalfunc$invoke_*', 'legalstub$dynCall_*']
# The functions that the two rules leave out, as patterns of their names.
NEVER = ['*::~*', '__cxx_global_array_dtor*',
         'std::__2::basic_string*', 'std::__2::__fs::*', 'std::__2::vector*',
         'std::__2::__split_buffer*', 'std::__2::deque*', 'std::__2::__deque*', 'std::__2::map*',
         'std::__2::__tree*', 'std::__2::optional*', 'std::__2::__optional*',
         'std::__2::unique_ptr*', 'std::__2::shared_ptr*', 'std::__2::__shared*',
         'std::__2::allocator*', 'std::__2::__libcpp_*', 'std::__2::__throw_*',
         'std::__2::error_code*', 'std::__2::error_category*', 'std::__2::__generic_error_category*',
         'std::__2::__system_error_category*', 'std::__2::system_error*', 'std::__2::__do_message*',
         'std::__2::chrono::*', 'std::__2::mersenne*', 'std::terminate*',
         '__cxxabiv1::*', '__cxa_*', '__dynamic_cast', 'operator new*', 'operator delete*',
         '*printf*', 'fmt_fp', 'pop_arg*', 'out', 'pad']
CODES = {'i32': 'i', 'i64': 'j', 'f32': 'f', 'f64': 'd'}
INVOKE = re.compile(r'^(?:legalfunc\$|legalimport\$)?invoke_(\w+)$')
NAME = r'\$(\S+?)'


class Unreadable(Exception):
    pass


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def code_of(text):
    """The signature of a function line of the text, as Emscripten writes one: 'vii'."""
    params = re.findall(r'\(param (?:\$\S+ )?((?:[if](?:32|64) ?)+)\)', text)
    results = re.findall(r'\(result ((?:[if](?:32|64) ?)+)\)', text)
    kinds = [CODES[t] for group in params for t in group.split()]
    returned = [CODES[t] for group in results for t in group.split()]
    return (returned[0] if returned else 'v') + ''.join(kinds)


def graph(text):
    types = {m.group(1): code_of(m.group(2))
             for m in re.finditer(r'^ \(type ' + NAME + r' \(func(.*)\)\)$', text, re.M)}
    imports, code = {}, {}
    for m in re.finditer(r'^ \(import "[^"]*" "([^"]*)" \(func ' + NAME + r'(?: |\))(.*)$',
                         text, re.M):
        imports[m.group(2)] = m.group(1)
        code[m.group(2)] = code_of(m.group(3))
    elements = re.findall(r'^ \(elem \(i32\.const (\d+)\) ((?:\$\S+ ?)*)\)$', text, re.M)
    if len(elements) != 1:
        raise Unreadable('%d table segments' % len(elements))
    base = int(elements[0][0])
    table = [name[1:] for name in elements[0][1].split()]
    bodies = {}
    parts = re.split(r'^ \(func ' + NAME + r'( .*)?$', text, flags=re.M)
    for at in range(1, len(parts) - 2, 3):
        bodies[parts[at]] = parts[at + 2]
        code[parts[at]] = code_of(parts[at + 1] or '')
    by_type = {}
    for name in table:
        by_type.setdefault(code[name], set()).add(name)
    callers = {}

    def calls(caller, callee):
        callers.setdefault(callee, set()).add(caller)

    for caller, body in bodies.items():
        for m in re.finditer(r'\(call ' + NAME + r'(\)|\n\s*\(i32\.const (-?\d+)\)|\n|$)', body):
            callee, index = m.group(1), m.group(3)
            invoke = INVOKE.match(imports.get(callee, callee))
            if not invoke:
                calls(caller, callee)
            elif index is not None and 0 <= int(index) - base < len(table):
                calls(caller, table[int(index) - base])
            else:
                for target in by_type.get(invoke.group(1), ()):
                    calls(caller, target)
        for kind in re.findall(r'\(call_indirect (?:\$\S+ )?\(type ' + NAME + r'\)', body):
            for target in by_type.get(types[kind], ()):
                calls(caller, target)
    if not bodies or not table:
        raise Unreadable('no functions or no table')
    return imports, bodies, callers


def throws(pattern, value):
    """Whether Binaryen's wildcard match of the pattern against the name fails by reading past
    the end of the name (it throws, and the link stops)."""
    memo = {}

    def match(a, b):
        if (a, b) in memo:
            return memo[a, b]
        result = None
        for i in range(len(pattern) - a):
            if pattern[a + i] == '*':
                if match(a + i + 1, b + i):
                    result = True
                elif len(value) - b > 0:
                    if i + 1 > len(value) - b:
                        raise OverflowError
                    result = match(a + i, b + i + 1)
                else:
                    result = False
                break
            if i >= len(value) - b or pattern[a + i] != value[b + i]:
                result = False
                break
        if result is None:
            result = len(value) - b == len(pattern) - a
        memo[a, b] = result
        return result

    head = pattern.split('*', 1)[0]
    if not value.startswith(head):
        return False
    try:
        match(0, 0)
    except OverflowError:
        return True
    return False


def survives(entry):
    """Whether the entry comes through the lists' handling whole: Emscripten joins the entries
    with commas and Binaryen splits them there, joining pieces again while brackets are open."""
    depth = 0
    pieces = entry.split(',')
    for at, piece in enumerate(pieces):
        depth += sum(c in '(<[{' for c in piece) - sum(c in ')>]}' for c in piece)
        if depth == 0 and at < len(pieces) - 1:
            return False
    return depth == 0


def entry_for(name, every):
    """The entry that names the function to Binaryen: the name, or a pattern that covers it."""
    # Binaryen tells functions of one name apart by a suffix, maybe otherwise when optimised;
    # Emscripten reads '.', '#' and '?' in a name as stand-ins for other characters.
    entry = re.sub(r'\.\d+$', '*', name)
    entry = re.sub(r'[.#?]', '*', entry)
    if survives(entry) and not ('*' in entry and any(throws(entry, v) for v in every)):
        return entry
    # The longest start of the name that comes through, as a pattern: one that ends in its only
    # '*' never makes Binaryen read past the end of a name.
    head = entry.split('*', 1)[0]
    while head and not survives(head + '*'):
        head = head[:-1]
    return head + '*'


def left_out(name):
    return any(fnmatch.fnmatchcase(name, p.replace('[', '[[]').replace('?', '[?]')) for p in NEVER)


def may_suspend(text):
    imports, bodies, callers = graph(text)
    reached = {name for name, field in imports.items()
               if field in SUSPENDING or field.startswith('__asyncjs__')}
    if not reached:
        raise Unreadable('no import that suspends')
    never = {name for name in bodies if left_out(unescape(name))}
    work = list(reached)
    while work:
        for caller in callers.get(work.pop(), ()):
            if caller not in reached and caller not in never:
                reached.add(caller)
                work.append(caller)
    every = [unescape(name) for name in bodies]
    listed = set(GLUE) | {entry_for(unescape(n), every) for n in reached if n in bodies}
    return sorted(listed), len(reached & set(bodies))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit('usage: may-suspend.py PROGRAM.wasm LIST [WASM-DIS]')
    sys.setrecursionlimit(100000)
    try:
        disassembler = sys.argv[3] if len(sys.argv) == 4 else 'wasm-dis'
        text = subprocess.run([disassembler, sys.argv[1]], check=True, capture_output=True,
                              text=True).stdout
        listed, count = may_suspend(text)
        print('may-suspend.py: %d functions may be on the stack while the program suspends'
              % count)
    except (Unreadable, OSError, subprocess.CalledProcessError, KeyError) as problem:
        print('may-suspend.py: %s unread (%s); ASYNCIFY instruments it whole'
              % (sys.argv[1], problem), file=sys.stderr)
        listed = ['*']
    with open(sys.argv[2], 'w', encoding='utf-8') as file:
        file.write(''.join(entry + '\n' for entry in listed))


if __name__ == '__main__':
    main()
