#!/usr/bin/env python3
"""Lists the GoogleTest programs of a CTest build, one "PROGRAM<TAB>FOLDER"
line each (the folder CTest runs it in), from CTest's own description."""
import json
import subprocess
import sys

build = sys.argv[1] if len(sys.argv) > 1 else "build"
described = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                           capture_output=True, text=True).stdout
programs = {}
for test in json.loads(described)["tests"]:
    command = test.get("command", [])
    if len(command) > 1 and any(a.startswith("--gtest_filter") for a in command[1:]):
        folders = [p["value"] for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY"]
        programs[command[0]] = folders[0] if folders else "."
for program, folder in sorted(programs.items()):
    print(f"{program}\t{folder}")
