# The about, support and credits forms: the game's name and version, its
# build date (label 355, filled in when the form opens), the copyright line
# whose %CURRENTYEAR% becomes the current year, and the buttons to the other
# two forms and back.
layout 408
form 310
  frame 418 419 420 421 422 423 424 425
  titlebar 426 427 428
  body colour 34 70 30
  controls colour 255 221 40
  title font 132 text 1628
  width 27
  height fit
  margin none
  focus 350
  label 351 x half y 23 align centre text 1900 font 132
  label 354 x 29 y 351:bottom:24 text 1901 font 132
  label 355 x 354:right:23 y 351:bottom:24 text - font 132
  label 358 x 29 y 354:bottom:24 text 1902 width 27 font 132
  button 352 x 29 y 358:bottom:21 right 353 text 1903 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
  button 353 x half y 358:bottom:21 align centre left 352 right 350 text 1904 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
  button 350 x full y 358:bottom:21 align right left 353 text 1905 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
end
form 311
  frame 418 419 420 421 422 423 424 425
  titlebar 426 427 428
  body colour 34 70 30
  controls colour 255 221 40
  title font 132 text 1903
  width 27
  height fit
  margin none
  label 356 x 29 y 23 text 1906 width 27 font 132
  label 357 x 29 y 356:bottom:24 text 1907 width 27 font 132
  button 350 x half y 357:bottom:21 align centre text 1905 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
end
form 312
  frame 418 419 420 421 422 423 424 425
  titlebar 426 427 428
  body colour 34 70 30
  controls colour 255 221 40
  title font 132 text 1904
  width 27
  height fit
  margin none
  label 356 x 29 y 23 text 1908 width 27 font 132
  label 357 x 29 y 356:bottom:24 text 1909 width 27 font 132
  button 350 x half y 357:bottom:21 align centre text 1905 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
end
