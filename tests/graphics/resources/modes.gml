# The graphics test game's mode list: its two modes' blob sets and planes,
# and the records of mode 0 that never match a chosen mode.
LIST 0
67 kBST 1 3001
67 kPLN 1 3101
68 kBST 1 3201
68 kPLN 1 3301
68 kBST 1 3999
0 kSTR 5 7000
