#!/usr/bin/python3
# Converts one file through a word processor that the program keeps running
# headless, listening on a named pipe, so that only the first conversion of a
# run waits for it to start.
#
#   wordconvert.py PIPE WAIT TARGET OUTPUT INPUT   converts INPUT into OUTPUT,
#       both encoded file URLs (a path with any letter stays whole whatever
#       the locale)
#   wordconvert.py PIPE WAIT --stop                 ends the word processor
#   wordconvert.py PIPE WAIT --guard GROUP FOLDER PROGRAM   once PROGRAM, the
#       process id of the program that started this guard, has gone (it crashed
#       or was killed), ends the word processor, kills what is left of its
#       process group and removes its folder
#
# WAIT is how many seconds to keep trying to reach the pipe (the word processor
# may still be starting). TARGET is what the one-off run takes after
# --convert-to ("html:HTML (StarWriter):UTF8"): the extension, the export
# filter and its options. The document is loaded and stored with the settings
# of a one-off run, so both write the same bytes.
#
# Exit codes: 0 done; 1 the conversion failed; 2 the pipe did not answer in
# time; 3 this Python has no bridge to the word processor; 4 wrong arguments.
import os
import shutil
import signal
import sys
import threading
import time

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
    from com.sun.star.uno import RuntimeException
except ImportError:
    sys.exit(3)


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(pipe, wait):
    # A word processor still starting (slowly, on a busy machine) may have no pipe yet, or take the
    # connection before it can serve it: it is asked again until it answers or the time is up. Gives
    # its desktop and its component context.
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + wait
    while True:
        try:
            remote = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            desktop = remote.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", remote)
            if desktop is not None:
                return desktop, remote
        except (NoConnectException, RuntimeException):
            pass
        if time.monotonic() > deadline:
            sys.exit(2)
        time.sleep(0.05)


def properties(values):
    return {p.Name: p.Value for p in values}


# The document alone, without a window or a view, as the word processor's type
# detection and filters read it: a view lays a large page out while it loads
# and while it is written, which took minutes (past the time limit for a page
# of some megabytes, or for a line of a megabyte) where the document itself is
# read and written in seconds.
def load_document(context, source_url):
    services = context.ServiceManager
    detection = services.createInstanceWithContext("com.sun.star.document.TypeDetection", context)
    type_name, descriptor = detection.queryTypeByDescriptor((prop("URL", source_url),), True)
    if not type_name:
        return None
    found = properties(descriptor)
    filter_name = found.get("FilterName") or properties(detection.getByName(type_name)).get("PreferredFilter")
    if not filter_name:
        return None
    filters = services.createInstanceWithContext("com.sun.star.document.FilterFactory", context)
    service = properties(filters.getByName(filter_name)).get("DocumentService")
    if not service:
        return None
    document = services.createInstanceWithContext(service, context)
    found.update({"URL": source_url, "FilterName": filter_name, "ReadOnly": True, "Silent": True})
    document.load(tuple(prop(name, value) for name, value in found.items()))
    return document


def convert(context, target, output_url, source_url):
    parts = target.split(":", 2)
    if len(parts) < 2:
        sys.exit(4)
    store = [prop("Overwrite", True), prop("FilterName", parts[1])]
    if len(parts) == 3 and parts[2]:
        store.append(prop("FilterOptions", parts[2]))
    document = load_document(context, source_url)
    if document is None:
        sys.exit(1)
    try:
        document.storeToURL(output_url, tuple(store))
    finally:
        document.close(True)


def stop(pipe, wait):
    desktop, _ = connect(pipe, wait)
    try:
        desktop.terminate()
    except Exception:
        pass  # the bridge goes down with the word processor


def stop_quietly(pipe, wait):
    try:
        stop(pipe, wait)
    except SystemExit:
        pass


def group_alive(group):
    try:
        os.killpg(group, 0)
        return True
    except OSError:
        return False


def guard(pipe, wait, group, folder, program):
    # The program is named, not taken from getppid() here: on a busy machine it
    # can be gone before Python has started, and this guard adopted by another.
    while os.getppid() == program:
        time.sleep(0.5)
    # A busy or hung word processor can leave the bridge's calls unanswered for
    # ever; the guard asks it to end in a thread of its own and goes on to kill
    # its group when no answer comes.
    asking = threading.Thread(target=stop_quietly, args=(pipe, wait), daemon=True)
    asking.start()
    asking.join(2 * wait)
    deadline = time.monotonic() + 2 * wait
    while group_alive(group) and time.monotonic() < deadline:
        time.sleep(0.1)
    if group_alive(group):
        os.killpg(group, signal.SIGKILL)
    shutil.rmtree(folder, ignore_errors=True)


def main(args):
    if len(args) == 3 and args[2] == "--stop":
        stop(args[0], float(args[1]))
        return 0
    if len(args) == 6 and args[2] == "--guard":
        guard(args[0], float(args[1]), int(args[3]), args[4], int(args[5]))
        os._exit(0)  # not waiting on the bridge's threads, which may still hang on the dead pipe
    if len(args) != 5:
        return 4
    _, context = connect(args[0], float(args[1]))
    try:
        convert(context, args[2], args[3], args[4])
    except SystemExit:
        raise
    except Exception as problem:
        print("wordconvert: %s" % problem, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
