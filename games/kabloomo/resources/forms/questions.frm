# The yes-or-no question, asked as it stands for resetting the high scores
# and with its title and question replaced for abandoning a game; and the
# notice after a reset.
layout 408
form 313
  frame 418 419 420 421 422 423 424 425
  titlebar 426 427 428
  body colour 34 70 30
  controls colour 255 221 40
  title font 132 text 1675
  width 27
  height fit
  margin none
  focus 364
  label 365 x 29 y 23 text 1676 width 27 font 132
  button 350 x 29 y 365:bottom:21 right 364 text 1910 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
  button 364 x full y 365:bottom:21 align right left 350 text 1911 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
end
form 314
  frame 418 419 420 421 422 423 424 425
  titlebar 426 427 428
  body colour 34 70 30
  controls colour 255 221 40
  title font 132 text 1675
  width 27
  height fit
  margin none
  label 366 x 29 y 23 text 1677 width 27 font 132
  button 350 x half y 366:bottom:21 align centre text 1910 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
end
