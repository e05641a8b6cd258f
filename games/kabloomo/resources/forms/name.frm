# The new high score's name: the entry, holding the owner's name when the
# form opens and as many characters as a high-score name, over a grid of
# keys: digits, letters (shift for one capital, caps lock for more), space,
# backspace and Enter, which takes the name.
layout 408
form 317
  frame 418 419 420 421 422 423 424 425
  titlebar 426 427 428
  body colour 34 70 30
  controls colour 255 221 40
  title font 132 text 1921
  width 38
  height fit
  margin none
  focus 389
  label 391 x 29 y 23 text 1922 font 132
  textedit 390 x 29 y 391:bottom:23 text - max 11 width 20 frame 445 446 447 focused 448 449 450 caret 451 input 11 font 275
  keygrid 389 x half y 390:bottom:24 align centre columns 12 rows 5 cell-width 17 cell-height 18 font 275
    key 0 0 "1" normal 452 255 focused 453 255 pressed 454 255
    key 1 0 "2" normal 452 255 focused 453 255 pressed 454 255
    key 2 0 "3" normal 452 255 focused 453 255 pressed 454 255
    key 3 0 "4" normal 452 255 focused 453 255 pressed 454 255
    key 4 0 "5" normal 452 255 focused 453 255 pressed 454 255
    key 5 0 "6" normal 452 255 focused 453 255 pressed 454 255
    key 6 0 "7" normal 452 255 focused 453 255 pressed 454 255
    key 7 0 "8" normal 452 255 focused 453 255 pressed 454 255
    key 8 0 "9" normal 452 255 focused 453 255 pressed 454 255
    key 9 0 "0" normal 452 255 focused 453 255 pressed 454 255
    key 10 0 8 normal 471 255 focused 472 255 pressed 473 255
    key 1 1 "q" shifted "Q" normal 452 255 focused 453 255 pressed 454 255
    key 2 1 "w" shifted "W" normal 452 255 focused 453 255 pressed 454 255
    key 3 1 "e" shifted "E" normal 452 255 focused 453 255 pressed 454 255
    key 4 1 "r" shifted "R" normal 452 255 focused 453 255 pressed 454 255
    key 5 1 "t" shifted "T" normal 452 255 focused 453 255 pressed 454 255
    key 6 1 "y" shifted "Y" normal 452 255 focused 453 255 pressed 454 255
    key 7 1 "u" shifted "U" normal 452 255 focused 453 255 pressed 454 255
    key 8 1 "i" shifted "I" normal 452 255 focused 453 255 pressed 454 255
    key 9 1 "o" shifted "O" normal 452 255 focused 453 255 pressed 454 255
    key 10 1 "p" shifted "P" normal 452 255 focused 453 255 pressed 454 255
    key 0 2 20 normal 474 255 focused 475 255 pressed 476 255
    key 2 2 "a" shifted "A" normal 452 255 focused 453 255 pressed 454 255
    key 3 2 "s" shifted "S" normal 452 255 focused 453 255 pressed 454 255
    key 4 2 "d" shifted "D" normal 452 255 focused 453 255 pressed 454 255
    key 5 2 "f" shifted "F" normal 452 255 focused 453 255 pressed 454 255
    key 6 2 "g" shifted "G" normal 452 255 focused 453 255 pressed 454 255
    key 7 2 "h" shifted "H" normal 452 255 focused 453 255 pressed 454 255
    key 8 2 "j" shifted "J" normal 452 255 focused 453 255 pressed 454 255
    key 9 2 "k" shifted "K" normal 452 255 focused 453 255 pressed 454 255
    key 10 2 "l" shifted "L" normal 452 255 focused 453 255 pressed 454 255
    key 0 3 16 normal 477 255 focused 478 255 pressed 479 255
    key 2 3 "z" shifted "Z" normal 452 255 focused 453 255 pressed 454 255
    key 3 3 "x" shifted "X" normal 452 255 focused 453 255 pressed 454 255
    key 4 3 "c" shifted "C" normal 452 255 focused 453 255 pressed 454 255
    key 5 3 "v" shifted "V" normal 452 255 focused 453 255 pressed 454 255
    key 6 3 "b" shifted "B" normal 452 255 focused 453 255 pressed 454 255
    key 7 3 "n" shifted "N" normal 452 255 focused 453 255 pressed 454 255
    key 8 3 "m" shifted "M" normal 452 255 focused 453 255 pressed 454 255
    key 9 3 13 normal 480 255 focused 481 255 pressed 482 255
    key 3 4 " " normal 483 255 focused 484 255 pressed 485 255
end
